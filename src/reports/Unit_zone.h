// SPDX-License-Identifier: GPL-3.0-or-later
// Every pitcher's strike-zone map side by side, with his name under it, against all batters or those of
// one side, of one pitch type, count situation and result where chosen; saved as a PNG picture that says
// which.
#pragma once

#include "log/pitch_log.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

namespace pitch {

class TForm_zone : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_zone(const PitchLog& log, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Draws the maps of every pitcher who has pitched, pitcher 1 first.
    void FormShow();
    // Asks for a file name and writes the maps there as a PNG picture. Throws CannotCreateFile when the
    // file cannot be written; a file that stood there before is then left as it was.
    void zone_saveClick();
    void zone_closeClick();

    QScrollArea* ScrollBox_zone;
    QWidget* Panel_maps;      // the heading, maps and names: what the picture holds
    ZoneFilterBoxes filters_; // ComboBox_side, ComboBox_type, ComboBox_count, ComboBox_result
    QPushButton* zone_save;
    QPushButton* zone_close;
    SaveDialog* SaveDialog_zone;

    const PitchLog& log_;
};

} // namespace pitch
