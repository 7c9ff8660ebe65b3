// SPDX-License-Identifier: GPL-3.0-or-later
// The window "對手分析": an opponent's batters over the games in the season library. Choose the
// opponent, then one of his batters: his plate appearances over the chosen games, his results by pitch
// type and by count situation, the pitches he saw on the zone map, his balls in play. Saved as PDF (his
// page, or the opponent's last lineup as a booklet) and as CSV.
#pragma once

#include "season/scouting.h"
#include "ui/spray_chart.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>

namespace pitch {

// Where the window gets its rows: the season library's questions, handed over as functions so that the
// window knows nothing of the database. An empty function gives no rows.
struct ScoutingSources {
    std::function<std::vector<std::string>()> opponents;
    // The opponent's plate appearances (one batter's when `who` is given), with or without their pitches.
    std::function<std::vector<PlateAppearance>(const std::string& opponent, const Batter* who, bool pitches)>
        appearances;
};

class TForm_scouting : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_scouting(ScoutingSources sources, QWidget* parent = nullptr);

  signals:
    // Another batter or other games were chosen and shown.
    void batterShown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QComboBox* ComboBox_opponent;
    QListWidget* ListBox_batters;
    QListWidget* ListBox_games; // checkable: the games the figures are taken over
    QLabel* Label_batter;
    QTabWidget* Tabs_scouting;
    QTableWidget* TableWidget_appearances;
    QTableWidget* TableWidget_types;
    QTableWidget* TableWidget_counts;
    QComboBox* ComboBox_side;
    ZoneMap* Map_zone;
    QWidget* Panel_spray;
    QTableWidget* TableWidget_in_play;
    SprayChart* Chart_spray; // his balls in play on the field
    QPushButton* Button_pdf;
    QPushButton* Button_booklet;
    QPushButton* Button_csv;
    QPushButton* Button_close;
    SaveDialog* SaveDialog_pdf;
    SaveDialog* SaveDialog_csv;

    void FormShow();
    void opponent_chosen();
    void batter_chosen();
    void show_batter();
    void show_map();
    void Button_pdfClick();
    void Button_bookletClick();
    void Button_csvClick();

    std::string opponent() const;
    // The rows of the games ticked in the list.
    std::vector<PlateAppearance> in_chosen_games(std::vector<PlateAppearance> rows) const;

    ScoutingSources sources_;
    std::vector<PlateAppearance> opponent_rows_; // the opponent's plate appearances, without pitches
    std::vector<OpponentBatter> batters_;
    std::vector<PlateAppearance> batter_rows_; // the chosen batter's, with pitches, in every game
    std::vector<PlateAppearance> shown_rows_;  // of them, those of the chosen games
    BatterScouting shown_;
};

} // namespace pitch
