// The pitch record window: every pitch of the game.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_tol_ball : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_tol_ball(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_tol_ball = show_button;
    QPushButton* const Button1 = close_button;
    QPushButton* const Button2 = save_button;
    QTableWidget* const StringGrid_ball = grid;
    SaveDialog* const SaveDialog_tol = dialog;
    std::int32_t &tol_g = pair.strikes, &tol_b = pair.balls;

    void Button_tol_ballClick() { fill(); }
    void Button2Click() { save(); }
    void Button1Click() { close_window(); }
};

} // namespace pitch
