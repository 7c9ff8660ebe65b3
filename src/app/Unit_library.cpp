// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit_library.h"

#include "ui/ui_kit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pitch {
namespace {

// Lets the user choose between the local library and a PostgreSQL server, and turns the choice
// into a LibraryPlace. The constructor fills the widgets from the place it is given, and
// show_choice then greys out the server fields whenever the local button is checked. OK is
// accepted only once a server choice has a host and a database. The caller reads the result with
// place(), which works from the widgets' current state and keeps no copy of its own.
QLineEdit* make_edit(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TForm_library::TForm_library(const LibraryPlace& place, QWidget* parent)
    : QDialog(parent),
      RadioButton_local(new QRadioButton(
          QStringLiteral("本機比賽庫（") + local_library_path() + QStringLiteral("）"), this)),
      RadioButton_server(new QRadioButton(QStringLiteral("球隊共用的比賽庫（PostgreSQL 伺服器）"), this)),
      Edit_host(make_edit(this, "Edit_host", place.host)), SpinEdit_port(new QSpinBox(this)),
      Edit_database(make_edit(this, "Edit_database", place.database)),
      Edit_user(make_edit(this, "Edit_user", place.user)), Button_ok(make_button(this, "Button_ok", "確定")),
      Button_cancel(make_button(this, "Button_cancel", "取消")) {
    setObjectName(QStringLiteral("Form_library"));
    setWindowTitle(QStringLiteral("比賽庫設定"));
    setFont(ming_font(16));
    RadioButton_local->setObjectName(QStringLiteral("RadioButton_local"));
    RadioButton_server->setObjectName(QStringLiteral("RadioButton_server"));
    SpinEdit_port->setObjectName(QStringLiteral("SpinEdit_port"));
    // The range must come before the value: a new spin box stops at 99, so a port such as 5432
    // would be cut to 99.
    SpinEdit_port->setRange(1, 65535);
    SpinEdit_port->setValue(place.port);
    const bool server = place.kind == LibraryPlace::Kind::postgresql;
    (server ? RadioButton_server : RadioButton_local)->setChecked(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("主機："), Edit_host);
    fields->addRow(QStringLiteral("埠："), SpinEdit_port);
    fields->addRow(QStringLiteral("資料庫："), Edit_database);
    fields->addRow(QStringLiteral("使用者："), Edit_user);
    auto* password = new QLabel(QStringLiteral("密碼不在這裡輸入，本程式也不儲存：請設定環境變數 PGPASSWORD\n"
                                               "或 ~/.pgpass 檔案。"),
                                this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_cancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(RadioButton_local);
    all->addWidget(RadioButton_server);
    all->addLayout(fields);
    all->addWidget(password);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    Button_ok->setDefault(true);
    // Blank means empty after trimming, so a host of spaces is refused and the dialog stays open.
    // The user name may be left empty, and the local choice skips the check altogether.
    connect(Button_ok, &QPushButton::clicked, this, [this] {
        if (RadioButton_server->isChecked() &&
            (Edit_host->text().trimmed().isEmpty() || Edit_database->text().trimmed().isEmpty())) {
            show_message(this, QStringLiteral("請填入伺服器的主機與資料庫。"));
            return;
        }
        accept();
    });
    connect(Button_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The two radio buttons share a parent and so exclude each other: choosing either one toggles
    // this one, and a single connection covers both directions.
    connect(RadioButton_server, &QRadioButton::toggled, this, &TForm_library::show_choice);
    // The initial setChecked ran before the connection was made, so the fields' first state has to
    // be set by hand.
    show_choice();
}

void TForm_library::show_choice() {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_host, SpinEdit_port, Edit_database, Edit_user})
        w->setEnabled(RadioButton_server->isChecked());
}

LibraryPlace TForm_library::place() const {
    LibraryPlace place;
    if (RadioButton_local->isChecked()) {
        // The local choice takes the standard path, not the one given to the constructor. The kind
        // and the server fields keep LibraryPlace's defaults.
        place.path = local_library_path();
        return place;
    }
    place.kind = LibraryPlace::Kind::postgresql;
    // Trimmed in the same way as in the OK check, so what passed there is not empty here.
    place.host = Edit_host->text().trimmed();
    place.port = SpinEdit_port->value();
    place.database = Edit_database->text().trimmed();
    place.user = Edit_user->text().trimmed();
    return place;
}

} // namespace pitch
