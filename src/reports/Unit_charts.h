// SPDX-License-Identifier: GPL-3.0-or-later
// 圖表: the trend charts of one pitcher of the game (his speed, his strike rate over his latest pitches
// and his pitches per inning), live while the game goes on; each chart saves as a PNG picture.
#pragma once

#include "entry/game_session.h"
#include "ui/trend_charts.h"
#include "ui/ui_kit.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <array>

class QChartView;

namespace pitch {

class TForm_charts : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_charts(GameSession& session, QWidget* parent = nullptr);

    // The pitcher whose charts are shown.
    std::int32_t pitcher() const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // The pitchers of the game in the choice, then his charts drawn anew.
    void FormShow();
    void draw();
    // Asks for a file name and writes that chart there as a PNG picture. Throws CannotCreateFile.
    void save_chart(std::size_t which);

    QComboBox* ComboBox_pitcher;
    std::array<QChartView*, kTrendCharts.size()> ChartView_;
    std::array<QPushButton*, kTrendCharts.size()> Button_save_;
    QStackedWidget* Stack_speed; // the speed chart, or the word that no speed was taken
    QLabel* Label_no_speed;
    QPushButton* Button_close;
    SaveDialog* SaveDialog_chart;

    const PitchLog& log_;
    // Follows the pitcher on the mound until another is chosen (choosing him again follows anew).
    bool follow_mound_ = true;
    bool filling_ = false;
};

} // namespace pitch
