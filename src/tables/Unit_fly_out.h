// The caught-flies table window (sacrifice flies are not listed).
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_fly_out : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_fly_out(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_fly = show_button;
    QPushButton* const fly_close = close_button;
    QPushButton* const fly_save = save_button;
    QTableWidget* const StringGrid_fly = grid;
    SaveDialog* const SaveDialog_fly = dialog;
    std::int32_t &fly_g = pair.strikes, &fly_b = pair.balls;

    void Button_flyClick() { fill(); }
    void fly_saveClick() { save(); }
    void fly_closeClick() { close_window(); }
};

} // namespace pitch
