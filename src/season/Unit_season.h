// SPDX-License-Identifier: GPL-3.0-or-later
// The window "球季統計": a pitcher's figures over the games of a date range and an opponent, his pitch
// mix by count situation and his zone map; saved as CSV (every listed pitcher) and the map as PNG.
#pragma once

#include "season/season_sources.h"
#include "season/season_totals.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

class QChartView;

namespace pitch {

class TForm_season : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_season(QWidget* parent = nullptr);

    void set_sources(SeasonSources sources);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCheckBox* CheckBox_all_dates;
    QDateEdit* DateEdit_from;
    QDateEdit* DateEdit_to;
    QComboBox* ComboBox_opponent;
    QListWidget* ListBox_pitchers;
    QLabel* Label_games;
    QLabel* Label_pitches;
    QLabel* Label_strike_rate;
    QLabel* Label_first_pitch;
    QLabel* Label_batters;
    QLabel* Label_whiffs;
    QLabel* Label_hits;
    QLabel* Label_vs_left;
    QLabel* Label_vs_right;
    QTableWidget* TableWidget_mix;
    QTableWidget* TableWidget_lines; // his line in each game, and over them all
    QTableWidget* TableWidget_speed; // his speed by pitch type
    QChartView* ChartView_games;     // his pitches and strike rate game by game
    QWidget* Panel_map;              // the map with its heading: what the picture holds
    QLabel* Label_map;
    ZoneMap* Map_zone;
    ZoneFilterBoxes filters_; // the side's box and those of the pitch type, count and result
    QPushButton* Button_save;
    QPushButton* Button_save_map;
    QPushButton* Button_close;
    SaveDialog* SaveDialog_season;
    SaveDialog* SaveDialog_map;

    // The names in the lists again from the library, then the chosen pitcher's figures.
    void FormShow();
    // The chosen pitcher's figures over the games the filter keeps.
    void show_totals();
    void show_map();
    void Button_saveClick();
    void Button_save_mapClick();

    SeasonFilter filter() const;
    SeasonTotals totals_of(const std::string& pitcher) const;

    SeasonSources sources_;
    void show_lines();
    void show_speeds();
    SeasonTotals shown_;
};

} // namespace pitch
