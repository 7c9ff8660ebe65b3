// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "休息規則": which table of rest rules each level follows, and the tables of one's own.
#pragma once

#include "season/rest_rules.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace pitch {

class TForm_rest_rules : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_rest_rules(RestSettings settings, QWidget* parent = nullptr);

    // The settings as the dialog leaves them.
    const RestSettings& settings() const { return settings_; }

  private:
    QTableWidget* TableWidget_levels;
    QLineEdit* Edit_level;
    QComboBox* ComboBox_level_rules;
    QPushButton* Button_set_level;
    QPushButton* Button_remove_level;
    QComboBox* ComboBox_fallback;
    QListWidget* ListBox_rules;
    QLineEdit* Edit_rules_name;
    QLineEdit* Edit_rules_text;
    QPushButton* Button_save_rules;
    QPushButton* Button_remove_rules;

    void Button_set_levelClick();
    void Button_remove_levelClick();
    void Button_save_rulesClick();
    void Button_remove_rulesClick();
    void ListBox_rulesClick();
    // Every list and box shown again from settings_.
    void show_settings();

    RestSettings settings_;
};

} // namespace pitch
