// SPDX-License-Identifier: GPL-3.0-or-later
// The key card: the whole keyboard scheme of the main window, read from its table of keys. It stays
// open beside the main window while the observer learns the keys.
#pragma once

#include <QDialog>
#include <QPushButton>

namespace pitch {

class TForm_keys : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_keys(QWidget* parent = nullptr);

  private:
    QPushButton* Button_close;
};

} // namespace pitch
