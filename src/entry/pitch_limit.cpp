// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/pitch_limit.h"

#include "reports/pitcher_figures.h"
#include "ui/ui_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace pitch {
namespace {

// Keeps the pitch limit in the program settings under one key and lets the scorer edit it in a
// dialog, which only returns a number and leaves storing it to the caller.
const QString kLimitKey = QStringLiteral("pitch_limit");

} // namespace

int stored_pitch_limit() {
    bool ok = false;
    const int limit = program_settings().value(kLimitKey, kDefaultPitchLimit).toInt(&ok);
    // A stored value that does not read as a number gives the default; one out of range is pulled
    // in, so 1200 becomes 999.
    return ok ? std::clamp(limit, 0, kMaxPitchLimit) : kDefaultPitchLimit;
}

bool pitch_limit_set() {
    // Tells a limit stored as the default from one never stored, which stored_pitch_limit cannot.
    return program_settings().contains(kLimitKey);
}

void store_pitch_limit(int limit) {
    program_settings().setValue(kLimitKey, std::clamp(limit, 0, kMaxPitchLimit));
}

TForm_limit::TForm_limit(int limit, QWidget* parent) : QDialog(parent), SpinEdit_limit(new QSpinBox(this)) {
    setObjectName(QStringLiteral("Form_limit"));
    setWindowTitle(QStringLiteral("投球數上限"));
    setFont(ming_font(16));
    SpinEdit_limit->setObjectName(QStringLiteral("SpinEdit_limit"));
    SpinEdit_limit->setRange(0, kMaxPitchLimit);
    // Qt shows this text in place of the number at the minimum, here 0.
    SpinEdit_limit->setSpecialValueText(QStringLiteral("不設上限"));
    SpinEdit_limit->setSuffix(QStringLiteral(" 球"));
    SpinEdit_limit->setValue(limit);

    auto* text = new QLabel(QStringLiteral("每位投手每場的投球數上限（0 為不設上限）：\n"
                                           "達 85% 時投球數轉為黃色，達上限時轉為紅色。"),
                            this);
    auto* all = new QVBoxLayout(this);
    all->addWidget(text);
    all->addWidget(SpinEdit_limit);
    add_ok_cancel(this, all);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace pitch
