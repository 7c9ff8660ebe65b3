// SPDX-License-Identifier: GPL-3.0-or-later
// Where the balls put in play went, for the game: all pitchers or one, all batters or one slot of the
// lineup, all batters or those of one side; saved as a PNG picture that says which.
#pragma once

#include "log/pitch_log.h"
#include "reports/spray.h"
#include "ui/spray_chart.h"
#include "ui/ui_kit.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace pitch {

class TForm_spray : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_spray(const PitchLog& log, QWidget* parent = nullptr);

    // What the choices keep.
    SprayFilter filter() const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Fills the choices of pitcher and batter from the game as it stands, keeping those made.
    void fill_choices();
    void FormShow();
    // Asks for a file name and writes the chart there as a PNG picture. Throws CannotCreateFile when
    // the file cannot be written.
    void spray_saveClick();

    QWidget* Panel_spray; // the heading and the chart: what the picture holds
    QLabel* Label_heading;
    SprayChart* Chart_spray;
    QComboBox* ComboBox_pitcher;
    QComboBox* ComboBox_batter;
    QComboBox* ComboBox_side;
    QPushButton* spray_save;
    QPushButton* spray_close;
    SaveDialog* SaveDialog_spray;

    const PitchLog& log_;
};

// "投手 2：王（右投）" style name of pitcher p for a choice or heading; "全部投手" for 0.
QString spray_pitcher_text(const PitchLog& log, std::int32_t p);
// The lineup's slot for a choice or heading; "全部打者" for 0.
QString spray_batter_text(const PitchLog& log, std::int32_t slot);

} // namespace pitch
