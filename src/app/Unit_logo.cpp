// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit_logo.h"

#include "ui/ui_kit.h"

#include <QVBoxLayout>

namespace pitch {

// Shows a welcome line over a progress bar that a timer moves forward until the dialog accepts
// itself. The constructor builds the widgets and ends with FormCreate, which resets the bar and
// starts the timer. The ticks need a running event loop, such as the one exec() provides.
TForm_logo::TForm_logo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form_logo"));
    setWindowTitle(QString());
    Label1 = new QLabel(QStringLiteral("歡迎進入本系統"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(kai_font(64));
    Label1->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded(this, [this] { Timer1Timer(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(30);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TForm_logo::FormCreate() {
    ProgressBar1->setMaximum(30);
    ProgressBar1->setMinimum(0);
    // A new bar's value is -1, below its minimum; without this the first tick would only reach 0
    // and the splash would last one tick longer.
    ProgressBar1->setValue(0);
    Timer1->start();
}

void TForm_logo::Timer1Timer() {
    if (ProgressBar1->value() == ProgressBar1->maximum()) {
        // Accepting only hides the dialog, so a timer left running would call accept() again every
        // 20 ms.
        Timer1->stop();
        accept();
    } else {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
}

} // namespace pitch
