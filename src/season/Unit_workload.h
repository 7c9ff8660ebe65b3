// The window "投手工作量": on a chosen date, each pitcher's last day, the rest it asks for, and whether
// he may pitch. Modeless, like the batters' record.
#pragma once

#include "season/season_sources.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace pitch {

class TForm_workload : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_workload(QWidget* parent = nullptr);

    // Where the days come from; the table is built again from them.
    void set_source(std::function<std::vector<PitcherDay>(const std::string& up_to_date)> days);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QDateEdit* DateEdit_day;
    QTableWidget* TableWidget_workload;
    QLabel* Label_rules;
    QPushButton* Button_close;

    // The rows of the chosen date, by the rest rules as stored now.
    void FormShow();

    std::function<std::vector<PitcherDay>(const std::string&)> days_;
};

// A date box showing YYYY-MM-DD with a calendar to pick from.
QDateEdit* make_date_edit(QWidget* parent, const char* name, const QDate& date);

} // namespace pitch
