// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit_edit.h"

#include "ui/ui_kit.h"

#include <QVBoxLayout>

namespace pitch {

// Lays out two centred labels above one button in a dialog whose window flags ask for a title bar
// without a close button. Each widget is created with the dialog as parent, so Qt deletes them
// together with it. A click on the button reaches Button1Click, which ends the dialog as accepted.
TForm_edit::TForm_edit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form_edit"));
    setWindowTitle(QStringLiteral("相關資訊"));
    Label1 = new QLabel(kAppTitle + QStringLiteral("　" PITCH_VERSION " 版"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(kai_font(32, true));
    Label2 = new QLabel(QStringLiteral("記錄每一球，產生投手配球與結果統計報表"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(kai_font(27));
    Button1 = new QPushButton(QStringLiteral("確定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(ming_font(19));
    Button1->setMinimumSize(100, 40);
    on_click(Button1, this, &TForm_edit::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(20);
    layout->addWidget(Label1, 0, Qt::AlignCenter);
    layout->addWidget(Label2, 0, Qt::AlignCenter);
    layout->addWidget(Button1, 0, Qt::AlignCenter);
    // Ties the window to the layout's size hint, so it fits the large label fonts and cannot be
    // resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_edit::Button1Click() {
    accept();
}

} // namespace pitch
