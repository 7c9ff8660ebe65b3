// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "更正投手": a pitcher of this game, and his name and hand as they should have been entered.
#pragma once

#include "entry/game.h"
#include "log/pitch_log.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pitch {

class TForm_rename : public QDialog {
    Q_OBJECT
  public:
    // Lists the pitchers of `log` who have pitched, the one on the mound chosen.
    explicit TForm_rename(const PitchLog& log, QWidget* parent = nullptr);

    // Whether there is any pitcher to correct.
    bool has_pitchers() const;
    // The correction as chosen.
    Action correction() const;

  private:
    void show_pitcher(int index);

    const PitchLog& log_;
    QComboBox* ComboBox_pitcher;
    QLineEdit* Edit_name;
    QComboBox* ComboBox_hand;
    QLabel* Label_reason;
    QPushButton* Button_ok;
};

} // namespace pitch
