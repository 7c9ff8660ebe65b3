// The swings-and-misses table window.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_no : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_no(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_no = show_button;
    QPushButton* const no_close = close_button;
    QPushButton* const no_save = save_button;
    QTableWidget* const StringGrid_no = grid;
    SaveDialog* const SaveDialog_no = dialog;
    std::int32_t &no_g = pair.strikes, &no_b = pair.balls;

    void Button_noClick() { fill(); }
    void no_saveClick() { save(); }
    void no_closeClick() { close_window(); }
};

} // namespace pitch
