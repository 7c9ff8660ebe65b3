// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/Unit_batters.h"

#include "entry/batters_record.h"
#include "ui/ui_kit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitch {

// Shows the game's batting record as read-only text. The constructor only lays out the memo and
// the close button; showEvent asks batters_record for the lines. The log is held by reference, so
// it must outlive the dialog.
TForm_batters::TForm_batters(const PitchLog& log, QWidget* parent)
    : QDialog(parent), log_(log), Memo_batters(make_memo(this, "Memo_batters")),
      Button_close(make_button(this, "Button_close", "關閉")) {
    setObjectName(QStringLiteral("Form_batters"));
    setWindowTitle(QStringLiteral("打者紀錄"));
    setFont(ming_font(14));
    Memo_batters->setReadOnly(true);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Memo_batters, 1);
    all->addWidget(Button_close, 0, Qt::AlignRight);
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 520);
}

// Built afresh at each showing: the game may have moved on since.
void TForm_batters::showEvent(QShowEvent* event) {
    QStringList lines;
    for (const std::string& line : batters_record(log_))
        lines << qs(line);
    // Replaces the whole text, so a second showing does not add to the first.
    Memo_batters->setPlainText(lines.join(u'\n'));
    QDialog::showEvent(event);
}

} // namespace pitch
