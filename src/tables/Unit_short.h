// The bunts table window: every pitch bunted, whatever the batter's result.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_short : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_short(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_short = show_button;
    QPushButton* const short_close = close_button;
    QPushButton* const short_save = save_button;
    QTableWidget* const StringGrid_short = grid;
    SaveDialog* const SaveDialog_short = dialog;
    std::int32_t &short_g = pair.strikes, &short_b = pair.balls;

    void Button_shortClick() { fill(); }
    void short_saveClick() { save(); }
    void short_closeClick() { close_window(); }
};

} // namespace pitch
