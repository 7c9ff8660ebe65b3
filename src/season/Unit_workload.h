// SPDX-License-Identifier: GPL-3.0-or-later
// The window "投手工作量": on a chosen date, each pitcher's last day, the rest it asks for, and whether
// he may pitch. Modeless, like the batters' record.
#pragma once

#include "season/season_sources.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <string>

namespace pitch {

class TForm_workload : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_workload(QWidget* parent = nullptr);

    // Where the days, the undated games and the roster come from; the tables are built again from them.
    void set_sources(SeasonSources sources);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QDateEdit* DateEdit_day;
    QTableWidget* TableWidget_workload;
    QLabel* Label_undated;
    QTableWidget* TableWidget_undated;
    QLabel* Label_rules;
    QPushButton* Button_add_roster;
    QPushButton* Button_close;

    // The rows of the chosen date, by the rest rules as stored now.
    void FormShow();
    // The chosen row's pitcher onto the roster.
    void Button_add_rosterClick();

    SeasonSources sources_;
};

// A date box showing YYYY-MM-DD with a calendar to pick from.
QDateEdit* make_date_edit(QWidget* parent, const char* name, const QDate& date);
// The day such a box shows, written as every date of the program (YYYY-MM-DD).
std::string date_shown(const QDateEdit* box);

} // namespace pitch
