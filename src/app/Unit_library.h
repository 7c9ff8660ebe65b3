// SPDX-License-Identifier: GPL-3.0-or-later
// "比賽庫設定…": the local library, or a club's library on a PostgreSQL server (host, port, database,
// user). The password is never asked for: PostgreSQL takes it from PGPASSWORD or ~/.pgpass.
#pragma once

#include "library/library.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pitch {

class TForm_library : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_library(const LibraryPlace& place, QWidget* parent = nullptr);
    // The library chosen.
    LibraryPlace place() const;

  private:
    QRadioButton* RadioButton_local;
    QRadioButton* RadioButton_server;
    QLineEdit* Edit_host;
    QSpinBox* SpinEdit_port;
    QLineEdit* Edit_database;
    QLineEdit* Edit_user;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;

    void show_choice();
};

} // namespace pitch
