// SPDX-License-Identifier: GPL-3.0-or-later
// The window "打者紀錄": each plate appearance of this game by slot, as it stands when shown.
#pragma once

#include "log/pitch_log.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace pitch {

class TForm_batters : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_batters(const PitchLog& log, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    const PitchLog& log_;
    QPlainTextEdit* Memo_batters;
    QPushButton* Button_close;
};

} // namespace pitch
