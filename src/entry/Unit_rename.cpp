// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/Unit_rename.h"

#include "entry/name_box.h"
#include "log/codes.h"
#include "ui/ui_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitch {

// Lets the scorer pick a pitcher and edit his name and hand, and gives the result back as an
// Action; the log itself is not changed here. The constructor fills both lists, hooks up the name
// check and the selection signal, then selects a pitcher. show_pitcher copies his logged values
// into the fields, and correction reads the fields back. The log is kept by reference, so it must
// outlive the dialog.
TForm_rename::TForm_rename(const PitchLog& log, QWidget* parent)
    : QDialog(parent), log_(log), ComboBox_pitcher(new QComboBox(this)), Edit_name(new QLineEdit(this)),
      ComboBox_hand(new QComboBox(this)), Label_reason(new QLabel(this)) {
    setObjectName(QStringLiteral("Form_rename"));
    setWindowTitle(QStringLiteral("更正投手"));
    setFont(ming_font(12));
    ComboBox_pitcher->setObjectName(QStringLiteral("ComboBox_pitcher"));
    Edit_name->setObjectName(QStringLiteral("Edit_name"));
    ComboBox_hand->setObjectName(QStringLiteral("ComboBox_hand"));
    Label_reason->setObjectName(QStringLiteral("Label_reason"));
    Label_reason->setWordWrap(true);
    // Numbers with hand 0 are skipped, so list index and pitcher number can differ: if pitcher 2
    // of 3 is skipped, pitcher 3 sits at index 1. The number therefore travels as item data.
    for (std::int32_t p = 1; p <= log.pitcher_no; ++p)
        if (log.pitcher_hand[p] != 0)
            ComboBox_pitcher->addItem(
                QStringLiteral("%1  %2  %3")
                    .arg(p)
                    .arg(qs(log.pitcher_name[p]), qs(RadioGroup_st.label(log.pitcher_hand[p]))),
                p);
    for (std::int32_t hand = 1; hand <= RadioGroup_st.size(); ++hand)
        ComboBox_hand->addItem(qs(RadioGroup_st.label(hand)), hand);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("投手"), ComboBox_pitcher);
    form->addRow(QStringLiteral("名字"), Edit_name);
    form->addRow(QStringLiteral("投球方式"), ComboBox_hand);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(Label_reason);
    // Must be set before the validator is made, since the validator's callback uses this pointer.
    Button_ok = add_ok_cancel(this, all).ok;
    // "確定" only for a name that can be taken ("." and ".." stand while typed, never taken).
    Edit_name->setValidator(new NameValidator(Edit_name, [this](const NameVerdict& v) {
        Label_reason->setText(v.why);
        if (v.held)
            Button_ok->setEnabled(v.why.isEmpty());
    }));

    connect(ComboBox_pitcher, &QComboBox::currentIndexChanged, this, &TForm_rename::show_pitcher);
    // The pitcher on the mound is the one most often corrected.
    const int on_mound = ComboBox_pitcher->findData(log.pitcher_no);
    // findData gives -1 when the pitcher on the mound is not listed; the last one listed is then
    // chosen.
    ComboBox_pitcher->setCurrentIndex(on_mound >= 0 ? on_mound : ComboBox_pitcher->count() - 1);
    // With a single pitcher the index is already 0, so no change signal comes; this call fills the
    // fields.
    show_pitcher(ComboBox_pitcher->currentIndex());
}

bool TForm_rename::has_pitchers() const {
    return ComboBox_pitcher->count() > 0;
}

Action TForm_rename::correction() const {
    return rename_action(ComboBox_pitcher->currentData().toInt(), Edit_name->text().toStdString(),
                         ComboBox_hand->currentData().toInt());
}

void TForm_rename::show_pitcher(int index) {
    // The index is -1 when the list is empty.
    if (index < 0)
        return;
    const std::int32_t p = ComboBox_pitcher->itemData(index).toInt();
    Edit_name->setText(qs(log_.pitcher_name[p]));
    ComboBox_hand->setCurrentIndex(ComboBox_hand->findData(log_.pitcher_hand[p]));
    Edit_name->setFocus();
    Edit_name->selectAll();
}

} // namespace pitch
