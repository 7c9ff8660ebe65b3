// SPDX-License-Identifier: GPL-3.0-or-later
// The window "球員名單": our team's players kept in the season library, to add, change and retire, and
// a CSV of them to take in. The pitcher name box completes from the same list.
#pragma once

#include "season/season_sources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pitch {

class TForm_roster : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_roster(SeasonSources sources, QWidget* parent = nullptr);

  private:
    QTableWidget* TableWidget_roster;
    QLineEdit* Edit_name;
    QLineEdit* Edit_number;
    QComboBox* ComboBox_throws;
    QLineEdit* Edit_birth_date;
    QCheckBox* CheckBox_retired;
    QLabel* Label_reason;
    QPushButton* Button_add;
    QPushButton* Button_change;
    QPushButton* Button_import;
    QPushButton* Button_close;

    // The table from the library as it is now.
    void FormShow();
    // The chosen row into the boxes.
    void TableWidget_rosterSelect();
    void Button_addClick();
    void Button_changeClick();
    void Button_importClick();
    RosterPlayer entered() const;
    void put(const std::string& old_name);

    SeasonSources sources_;
    std::vector<RosterPlayer> players_;
};

// The name box completes from the roster: a few characters of a name, or a number, offer the players who
// are not retired; taking one puts his name in the box. The roster is asked for at the first character
// typed of each name, so that nothing opens the library before it is needed.
void complete_from_roster(QLineEdit* box, std::function<std::vector<RosterPlayer>()> roster);

} // namespace pitch
