// The double and triple plays table window.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_23_out : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_23_out(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_23 = show_button;
    QPushButton* const close_23 = close_button;
    QPushButton* const save_23 = save_button;
    QTableWidget* const StringGrid_23 = grid;
    SaveDialog* const SaveDialog_23 = dialog;
    std::int32_t &g_23 = pair.strikes, &b_23 = pair.balls;

    void Button_23Click() { fill(); }
    void save_23Click() { save(); }
    void close_23Click() { close_window(); }
};

} // namespace pitch
