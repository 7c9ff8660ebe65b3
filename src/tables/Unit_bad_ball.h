// The balls table window (intentional balls are not listed).
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_bad_ball : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_bad_ball(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_bad = show_button;
    QPushButton* const bad_close = close_button;
    QPushButton* const bad_save = save_button;
    QTableWidget* const StringGrid_bad = grid;
    SaveDialog* const SaveDialog_bad = dialog;
    std::int32_t &bad_g = pair.strikes, &bad_b = pair.balls;

    void Button_badClick() { fill(); }
    void bad_saveClick() { save(); }
    void bad_closeClick() { close_window(); }
};

} // namespace pitch
