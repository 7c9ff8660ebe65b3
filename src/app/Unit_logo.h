// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: a welcome line and a bar that fills in 30 ticks of 20 ms; the 31st tick closes it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace pitch {

class TForm_logo : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_logo(QWidget* parent = nullptr);

  protected:
    void reject() override {} // no key or button closes the splash; only its timer does

  private:
    void FormCreate();
    void Timer1Timer();

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
};

} // namespace pitch
