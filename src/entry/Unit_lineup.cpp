// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/Unit_lineup.h"

#include "entry/batters.h"
#include "ui/ui_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pitch {
namespace {

// Lets the scorer edit the game's details and the opponent's lineup in two dialogs that never
// write to the log themselves. Each constructor fills its fields from the log and connects text
// edits to check(), which reads the fields back and enables the OK button only when no problem is
// found. Once the dialog is accepted, its caller takes the result from info() or change().
// TForm_lineup keeps a reference to the log and compares with it in change(), so the log must
// outlive the dialog and stay as it was when the fields were filled.
constexpr std::array<std::pair<char, const char*>, 4> kBats{
    {{0, ""}, {'L', "左打"}, {'R', "右打"}, {'S', "兩打"}}};

QLineEdit* make_edit(QWidget* parent, const char* name, const std::string& text) {
    auto* e = new QLineEdit(qs(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// 確定 and 取消 under a dialog's fields, with the reason 確定 is refused above them.
QPushButton* finish_dialog(QDialog* d, QVBoxLayout* all, QLabel*& reason) {
    // Also sets the caller's pointer, so check() must not run before finish_dialog has returned.
    reason = new QLabel(d);
    reason->setObjectName(QStringLiteral("Label_reason"));
    reason->setWordWrap(true);
    reason->setStyleSheet(QStringLiteral("color: #c00000;"));
    all->addWidget(reason);
    return add_ok_cancel(d, all).ok;
}

// An empty reason means the input is accepted: one call clears the text and enables the button, so
// the two cannot disagree.
void show_reason(QLabel* reason, QPushButton* ok, const std::string& why) {
    reason->setText(qs(why));
    ok->setEnabled(why.empty());
}

} // namespace

TForm_game_info::TForm_game_info(const PitchLog& log, const QString& today, const QStringList& levels,
                                 QWidget* parent)
    : QDialog(parent), levels_(levels) {
    setObjectName(QStringLiteral("Form_game_info"));
    setWindowTitle(QStringLiteral("比賽資料"));
    setFont(ming_font(14));
    const GameInfo& i = log.info;
    // Today's date only fills the box; it reaches the game when the caller applies info().
    Edit_date = make_edit(this, "Edit_date", i.date.empty() ? today.toStdString() : i.date);
    Edit_date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    Edit_team = make_edit(this, "Edit_team", i.team);
    Edit_opponent = make_edit(this, "Edit_opponent", i.opponent);
    Edit_venue = make_edit(this, "Edit_venue", i.venue);
    ComboBox_level = new QComboBox(this);
    ComboBox_level->setObjectName(QStringLiteral("ComboBox_level"));
    ComboBox_level->setEditable(true);
    // Enter on a typed level must not add it to the list of known ones.
    ComboBox_level->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_level->addItems(levels);
    // Set after the items: filling an empty combo box selects its first item, which would
    // otherwise show as the level of a game that has none.
    ComboBox_level->setEditText(qs(i.level));
    ComboBox_level->lineEdit()->setPlaceholderText(QStringLiteral("例如 U12"));
    // A level the rest rules do not name is counted by the table of the other levels: said, not refused.
    Label_level_unmatched = new QLabel(QStringLiteral("沒有對應的休息規則"), this);
    Label_level_unmatched->setObjectName(QStringLiteral("Label_level_unmatched"));
    Label_level_unmatched->setStyleSheet(QStringLiteral("color: #c07000;"));
    // The level box and its mark share one widget because the form gives each caption a single
    // field.
    auto* level = new QWidget(this);
    auto* level_box = new QVBoxLayout(level);
    level_box->setContentsMargins(0, 0, 0, 0);
    level_box->addWidget(ComboBox_level);
    level_box->addWidget(Label_level_unmatched);
    Memo_notes = new QPlainTextEdit(qs(i.notes), this);
    Memo_notes->setObjectName(QStringLiteral("Memo_notes"));
    // Tab moves on to the next field instead of entering a tab in the notes.
    Memo_notes->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    // Paired with game_info_fields by index, so both must keep the same order and length.
    QWidget* const fields[] = {Edit_date, Edit_team, Edit_opponent, Edit_venue, level, Memo_notes};
    for (std::size_t k = 0; k < game_info_fields.size(); ++k)
        form->addRow(qs(game_info_fields[k].caption), fields[k]);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    Button_ok = finish_dialog(this, all, Label_reason);
    // Watching the combo box's line edit catches a typed level as well as one picked from the
    // list.
    for (QLineEdit* e : {Edit_date, Edit_team, Edit_opponent, Edit_venue, ComboBox_level->lineEdit()})
        connect(e, &QLineEdit::textChanged, this, &TForm_game_info::check);
    connect(Memo_notes, &QPlainTextEdit::textChanged, this, &TForm_game_info::check);
    // The fields were filled before their signals were connected, so the button and the level mark
    // need this first check.
    check();
}

GameInfo TForm_game_info::info() const {
    // The values follow the member order of GameInfo. Only the date is trimmed; the other texts
    // are returned as typed.
    return {Edit_date->text().trimmed().toStdString(),   Edit_team->text().toStdString(),
            Edit_opponent->text().toStdString(),         Edit_venue->text().toStdString(),
            ComboBox_level->currentText().toStdString(), Memo_notes->toPlainText().toStdString()};
}

void TForm_game_info::check() {
    const GameInfo typed = info();
    // One reason is shown at a time: typed_notes_problem is asked only when game_info_problem
    // finds nothing.
    std::string why = game_info_problem(typed);
    if (why.empty())
        why = typed_notes_problem(typed.notes);
    show_reason(Label_reason, Button_ok, why);
    // An empty level is not marked. The match is exact, including case: with U12 in the list,
    // "u12" is marked.
    Label_level_unmatched->setVisible(!typed.level.empty() && !levels_.contains(qs(typed.level)));
}

TForm_lineup::TForm_lineup(const PitchLog& log, QWidget* parent)
    : QDialog(parent), log_(log), StringGrid_lineup(new QTableWidget(kLineupSlots, 3, this)),
      SpinEdit_up(new QSpinBox(this)) {
    setObjectName(QStringLiteral("Form_lineup"));
    setWindowTitle(QStringLiteral("對手打序"));
    setFont(ming_font(14));
    StringGrid_lineup->setObjectName(QStringLiteral("StringGrid_lineup"));
    StringGrid_lineup->setHorizontalHeaderLabels(
        {QStringLiteral("背號"), QStringLiteral("名字"), QStringLiteral("打擊")});
    QStringList rows;
    for (int s = 1; s <= kLineupSlots; ++s)
        rows << QStringLiteral("第 %1 棒").arg(s);
    StringGrid_lineup->setVerticalHeaderLabels(rows);
    for (int row = 0; row < kLineupSlots; ++row) {
        // The lineup is indexed by slot number, which starts at 1, while grid rows start at 0: row
        // 0 shows slot 1.
        const Batter& b = log.lineup[static_cast<std::size_t>(row + 1)];
        // Blank cells get an item too, because entry() reads the text through item(), which is
        // null for a cell never set.
        StringGrid_lineup->setItem(row, 0, new QTableWidgetItem(qs(b.number)));
        StringGrid_lineup->setItem(row, 1, new QTableWidgetItem(qs(b.name)));
        auto* bats = new QComboBox(StringGrid_lineup);
        bats->setObjectName(QStringLiteral("ComboBox_bats_%1").arg(row + 1));
        for (const auto& [code, text] : kBats)
            bats->addItem(QString::fromUtf8(text), code);
        bats->setCurrentIndex(bats->findData(b.bats));
        StringGrid_lineup->setCellWidget(row, 2, bats);
    }
    StringGrid_lineup->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Tall enough for the header and all the rows, so the lineup shows without scrolling.
    StringGrid_lineup->setMinimumSize(360, StringGrid_lineup->verticalHeader()->length() +
                                               StringGrid_lineup->horizontalHeader()->height() + 4);
    SpinEdit_up->setObjectName(QStringLiteral("SpinEdit_up"));
    SpinEdit_up->setRange(1, kLineupSlots);
    SpinEdit_up->setValue(log.slot_up);
    SpinEdit_up->setPrefix(QStringLiteral("第 "));
    SpinEdit_up->setSuffix(QStringLiteral(" 棒"));
    // The slot up can change only before the plate appearance's first pitch.
    SpinEdit_up->setEnabled(!at_bat_started(log));

    auto* up = new QFormLayout;
    up->addRow(QStringLiteral("目前打者"), SpinEdit_up);
    auto* all = new QVBoxLayout(this);
    all->addWidget(StringGrid_lineup);
    all->addLayout(up);
    Button_ok = finish_dialog(this, all, Label_reason);
    // Connected only after filling: setItem raises itemChanged, and check() needs all the rows and
    // the reason label in place.
    connect(StringGrid_lineup, &QTableWidget::itemChanged, this, &TForm_lineup::check);
    check();
}

Batter TForm_lineup::entry(int row) const {
    // The cast relies on the constructor having put a QComboBox in column 2 of each row.
    const auto* bats = static_cast<const QComboBox*>(StringGrid_lineup->cellWidget(row, 2));
    return {StringGrid_lineup->item(row, 0)->text().trimmed().toStdString(),
            StringGrid_lineup->item(row, 1)->text().trimmed().toStdString(),
            static_cast<char>(bats->currentData().toInt())};
}

std::optional<Action> TForm_lineup::change() const {
    std::vector<LineupSlot> changed;
    for (int row = 0; row < kLineupSlots; ++row) {
        const Batter b = entry(row);
        // Compared by value with the log, so an entry that was edited and then put back does not
        // count as changed.
        if (!(b == log_.lineup[static_cast<std::size_t>(row + 1)]))
            changed.push_back({row + 1, b});
    }
    // 0 stands for an unchanged batter up; real slots start at 1.
    const std::int32_t up = SpinEdit_up->value() != log_.slot_up ? SpinEdit_up->value() : 0;
    // With slots 3 and 5 edited and the batter up moved from 4 to 6, this gives one action holding
    // two entries and 6. With only the batter up moved, batter_up_action(6) is returned below.
    if (!changed.empty())
        return lineup_action(std::move(changed), up);
    if (up != 0)
        return batter_up_action(up);
    // Nothing differs from the log, so the caller has no action to apply.
    return std::nullopt;
}

void TForm_lineup::check() {
    for (int row = 0; row < kLineupSlots; ++row)
        if (const std::string why = lineup_problem(row + 1, entry(row)); !why.empty()) {
            // Stops at the first bad row, so with slots 2 and 7 both wrong the reason names slot 2
            // until it is corrected.
            show_reason(Label_reason, Button_ok,
                        QStringLiteral("第 %1 棒：").arg(row + 1).toStdString() + why);
            return;
        }
    // Reached only when all the rows pass; clears an earlier reason and enables the button again.
    show_reason(Label_reason, Button_ok, {});
}

} // namespace pitch
