// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the game's details ("比賽資料…") and the opponent's lineup ("對手打序…"). Each gives
// the actions that make the game what the scorer entered; the main window applies them.
#pragma once

#include "entry/game.h"
#include "log/pitch_log.h"

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace pitch {

class TForm_game_info : public QDialog {
    Q_OBJECT
  public:
    // Shows the details as the log holds them; a game without a date gets today's (`today`). The level
    // is chosen among `levels` (those the rest rules name) or typed; one that is none of them is marked.
    TForm_game_info(const PitchLog& log, const QString& today, const QStringList& levels,
                    QWidget* parent = nullptr);
    GameInfo info() const;

  private:
    void check();

    QLineEdit* Edit_date;
    QLineEdit* Edit_team;
    QLineEdit* Edit_opponent;
    QLineEdit* Edit_venue;
    QComboBox* ComboBox_level;
    QLabel* Label_level_unmatched;
    QStringList levels_;
    QPlainTextEdit* Memo_notes;
    QLabel* Label_reason;
    QPushButton* Button_ok;
};

class TForm_lineup : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_lineup(const PitchLog& log, QWidget* parent = nullptr);
    // What the dialog changed, as one action: the lineup entries that changed with, if it changed, the
    // slot of the batter up; the batter up alone; or nothing.
    std::optional<Action> change() const;

  private:
    Batter entry(int row) const;
    void check();

    const PitchLog& log_;
    QTableWidget* StringGrid_lineup;
    QSpinBox* SpinEdit_up;
    QLabel* Label_reason;
    QPushButton* Button_ok;
};

} // namespace pitch
