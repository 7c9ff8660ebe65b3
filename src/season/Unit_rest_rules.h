// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "休息規則": which table of rest rules each level follows, and the tables of one's own.
#pragma once

#include "season/rest_rules.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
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
    QComboBox* ComboBox_age_on;
    QLabel* Label_age_on_problem;
    QPushButton* Button_ok = nullptr;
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
    // The day a boy's age is taken on, as chosen or typed; a day that does not read keeps 確定 waiting.
    void ComboBox_age_onChange(const QString& text);
    // Every list and box shown again from settings_.
    void show_settings();

    RestSettings settings_;
};

} // namespace pitch
