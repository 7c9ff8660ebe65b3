// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: the program's name and version, what it does, and "確定" to close it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace pitch {

class TForm_edit : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_edit(QWidget* parent = nullptr);

  private:
    void Button1Click();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
};

} // namespace pitch
