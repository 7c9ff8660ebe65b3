// The hits table window.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_play_safe : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_play_safe(const PitchLog& log, QWidget* parent = nullptr);

    QPushButton* const Button_play = show_button;
    QPushButton* const play_close = close_button;
    QPushButton* const play_save = save_button;
    QTableWidget* const StringGrid_play = grid;
    SaveDialog* const SaveDialog_play = dialog;
    std::int32_t &play_g = pair.strikes, &play_b = pair.balls;

    void Button_playClick() { fill(); }
    void play_saveClick() { save(); }
    void play_closeClick() { close_window(); }
};

} // namespace pitch
