// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/Unit_rest_rules.h"

#include "ui/ui_kit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace pitch {
namespace {

// This wording stands for an empty settings_.age_on. The constructor turns the empty setting into
// it and ComboBox_age_onChange turns it back, so both must use this one constant.
const QString kOnGameDay = QStringLiteral("比賽當天");

QLineEdit* make_edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* make_combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The names of every table, the built-in ones first.
QStringList table_names(const RestSettings& s) {
    // The order here is the row order of ListBox_rules and of both rule boxes, which are all
    // filled from this list.
    QStringList names;
    for (const RestRules& r : builtin_rules())
        names << qs(r.name);
    for (const RestRules& r : s.own)
        names << qs(r.name);
    return names;
}

// Fills a box with the names, keeping `chosen` chosen.
void fill_names(QComboBox* box, const QStringList& names, const std::string& chosen) {
    box->clear();
    box->addItems(names);
    // indexOf gives -1 for a name that is not in the list, and max turns that into row 0, so the
    // box then shows the first name. Only the box changes; the settings are not touched here.
    box->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(qs(chosen)))));
}

} // namespace

// The parameter is moved into settings_, so the body must read settings_ and not settings. The
// widgets are made with the dialog as parent, and those placed in a group box pass to that box
// once its layout takes in their row. Signals are connected after the widgets are set up, and
// show_settings comes last to fill the lists.
TForm_rest_rules::TForm_rest_rules(RestSettings settings, QWidget* parent)
    : QDialog(parent), TableWidget_levels(make_table(this, "TableWidget_levels",
                                                     {QStringLiteral("層級"), QStringLiteral("規則表")}, 16)),
      Edit_level(make_edit(this, "Edit_level")),
      ComboBox_level_rules(make_combo(this, "ComboBox_level_rules")),
      Button_set_level(make_button(this, "Button_set_level", "設定")),
      Button_remove_level(make_button(this, "Button_remove_level", "移除")),
      ComboBox_fallback(make_combo(this, "ComboBox_fallback")),
      ComboBox_age_on(make_combo(this, "ComboBox_age_on")), Label_age_on_problem(new QLabel(this)),
      ListBox_rules(new QListWidget(this)), Edit_rules_name(make_edit(this, "Edit_rules_name")),
      Edit_rules_text(make_edit(this, "Edit_rules_text")),
      Button_save_rules(make_button(this, "Button_save_rules", "儲存規則表")),
      Button_remove_rules(make_button(this, "Button_remove_rules", "刪除規則表")),
      settings_(std::move(settings)) {
    setObjectName(QStringLiteral("Form_rest_rules"));
    setWindowTitle(QStringLiteral("休息規則"));
    setFont(ming_font(16));
    TableWidget_levels->horizontalHeader()->setStretchLastSection(true);
    TableWidget_levels->verticalHeader()->hide();
    TableWidget_levels->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox_rules->setObjectName(QStringLiteral("ListBox_rules"));
    Edit_level->setPlaceholderText(QStringLiteral("例如 U12"));
    Edit_rules_text->setPlaceholderText(QStringLiteral("max 85; 20:0 35:1 50:2 65:3 85:4"));
    Edit_rules_text->setMinimumWidth(360);

    auto* levels = new QGroupBox(QStringLiteral("各層級使用的規則表（層級即比賽資料中的層級）"), this);
    auto* level_row = new QHBoxLayout;
    level_row->addWidget(new QLabel(QStringLiteral("層級"), levels));
    level_row->addWidget(Edit_level);
    level_row->addWidget(ComboBox_level_rules, 1);
    level_row->addWidget(Button_set_level);
    level_row->addWidget(Button_remove_level);
    auto* fallback_row = new QHBoxLayout;
    fallback_row->addWidget(new QLabel(QStringLiteral("其他層級"), levels));
    fallback_row->addWidget(ComboBox_fallback, 1);
    // A boy on the roster with a birth date follows the built-in table of his age rather than his level.
    ComboBox_age_on->setEditable(true);
    // A typed day stays in the edit field and does not become another entry of the list when Enter
    // is pressed.
    ComboBox_age_on->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_age_on->setMinimumContentsLength(12); // room for 比賽當天
    ComboBox_age_on->addItems({kOnGameDay, QStringLiteral("08-31"), QStringLiteral("04-30")});
    // Set before editTextChanged is connected, so the stored day is shown without going through
    // ComboBox_age_onChange.
    ComboBox_age_on->setEditText(settings_.age_on.empty() ? kOnGameDay : qs(settings_.age_on));
    ComboBox_age_on->setToolTip(QStringLiteral("或輸入 MM-DD：以比賽當年該日的年齡為準"));
    Label_age_on_problem->setObjectName(QStringLiteral("Label_age_on_problem"));
    Label_age_on_problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* age_row = new QHBoxLayout;
    age_row->addWidget(new QLabel(QStringLiteral("年齡計算日"), levels));
    age_row->addWidget(ComboBox_age_on);
    age_row->addWidget(new QLabel(QStringLiteral("（有生日的球員依年齡選內建規則表）"), levels));
    age_row->addWidget(Label_age_on_problem, 1);
    auto* levels_box = new QVBoxLayout(levels);
    levels_box->addWidget(TableWidget_levels);
    levels_box->addLayout(level_row);
    levels_box->addLayout(fallback_row);
    levels_box->addLayout(age_row);

    auto* tables = new QGroupBox(QStringLiteral("規則表（內建的不能修改）"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名字"), Edit_rules_name);
    form->addRow(QStringLiteral("內容"), Edit_rules_text);
    auto* help = new QLabel(QStringLiteral("寫法：max 每日上限; 再列出各區間的 最多球數:休息天數。\n"
                                           "超過最後一個區間，休息天數同最後一個區間。"),
                            tables);
    help->setObjectName(QStringLiteral("Label_rules_help"));
    form->addRow(help);
    auto* table_buttons = new QHBoxLayout;
    table_buttons->addStretch();
    table_buttons->addWidget(Button_save_rules);
    table_buttons->addWidget(Button_remove_rules);
    form->addRow(table_buttons);
    auto* tables_box = new QHBoxLayout(tables);
    tables_box->addWidget(ListBox_rules);
    tables_box->addLayout(form, 1);

    auto* all = new QVBoxLayout(this);
    all->addWidget(levels);
    all->addWidget(tables);
    // Must come before the connection below: ComboBox_age_onChange enables or disables Button_ok,
    // which is null until this line.
    Button_ok = add_ok_cancel(this, all).ok;
    connect(ComboBox_age_on, &QComboBox::editTextChanged, this, &TForm_rest_rules::ComboBox_age_onChange);
    on_click(Button_set_level, this, &TForm_rest_rules::Button_set_levelClick);
    on_click(Button_remove_level, this, &TForm_rest_rules::Button_remove_levelClick);
    on_click(Button_save_rules, this, &TForm_rest_rules::Button_save_rulesClick);
    on_click(Button_remove_rules, this, &TForm_rest_rules::Button_remove_rulesClick);
    // Following the current row rather than a mouse click makes the arrow keys work too, and also
    // makes the row that show_settings selects again load its table into the edits.
    connect(ListBox_rules, &QListWidget::currentRowChanged, this, [this] { ListBox_rulesClick(); });
    // activated is sent only when the user picks an entry. Refilling the box in show_settings
    // therefore cannot overwrite settings_.fallback, as a signal for every index change would.
    connect(ComboBox_fallback, &QComboBox::activated, this,
            [this] { settings_.fallback = ComboBox_fallback->currentText().toStdString(); });
    connect(TableWidget_levels, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Table row i is settings_.levels[i]. The row can be -1 when no cell is current, and the
        // levels are already changed when show_settings resizes the table, so the index is checked
        // against the vector and not the table.
        if (row >= 0 && row < static_cast<int>(settings_.levels.size())) {
            Edit_level->setText(qs(settings_.levels[static_cast<std::size_t>(row)].first));
            ComboBox_level_rules->setCurrentText(qs(settings_.levels[static_cast<std::size_t>(row)].second));
        }
    });
    show_settings();
    resize(760, 560);
}

// Runs after each change to the levels or the tables, so settings_ stays the one source and the
// widgets are rebuilt from it. The handlers must change settings_ first, since whatever is not
// stored there is lost from the lists.
void TForm_rest_rules::show_settings() {
    const QStringList names = table_names(settings_);
    fill_names(ComboBox_fallback, names, settings_.fallback);
    // No setting holds this choice, so the box's own text is copied before fill_names clears it.
    // On the first run the text is empty and the first name is chosen.
    fill_names(ComboBox_level_rules, names, ComboBox_level_rules->currentText().toStdString());
    TableWidget_levels->setRowCount(static_cast<int>(settings_.levels.size()));
    for (int i = 0; i < static_cast<int>(settings_.levels.size()); ++i) {
        const auto& [level, rules] = settings_.levels[static_cast<std::size_t>(i)];
        // The table owns its items and deletes the one a new item replaces, so filling it again
        // leaks nothing.
        TableWidget_levels->setItem(i, 0, new QTableWidgetItem(qs(level)));
        TableWidget_levels->setItem(i, 1, new QTableWidgetItem(qs(rules)));
    }
    // Read before clear(), which loses the current row.
    const int row = ListBox_rules->currentRow();
    ListBox_rules->clear();
    ListBox_rules->addItems(names);
    // The row is kept by position, not by name. If the last of six rows was selected and its table
    // is removed, min(5, 4) selects the new last row; with nothing selected, -1 stays -1. A
    // selected row runs ListBox_rulesClick, which writes its name and text into the edits.
    ListBox_rules->setCurrentRow(std::min(row, static_cast<int>(names.size()) - 1));
}

void TForm_rest_rules::Button_set_levelClick() {
    const std::string level = Edit_level->text().trimmed().toStdString();
    if (level.empty()) {
        show_message(this, QStringLiteral("請先輸入層級，例如 U12。"));
        return;
    }
    const std::string rules = ComboBox_level_rules->currentText().toStdString();
    // The comparison is exact, so "U12" and "u12" are two levels. A level already listed gets its
    // new table in place and keeps its row; a new one goes to the end. Through this dialog a level
    // is thus never listed twice.
    auto it = std::find_if(settings_.levels.begin(), settings_.levels.end(),
                           [&](const auto& l) { return l.first == level; });
    if (it == settings_.levels.end())
        settings_.levels.emplace_back(level, rules);
    else
        it->second = rules;
    show_settings();
}

void TForm_rest_rules::Button_remove_levelClick() {
    // The level is taken from the edit, which selecting a table row fills, and not from the
    // selection itself. A level that is not listed removes nothing.
    const std::string level = Edit_level->text().trimmed().toStdString();
    std::erase_if(settings_.levels, [&](const auto& l) { return l.first == level; });
    show_settings();
}

// Runs at each keystroke, so half-typed days pass through here. While the text does not read,
// settings_.age_on keeps the last day that did, and the disabled button stops the dialog from
// being accepted with a day other than the one shown.
void TForm_rest_rules::ComboBox_age_onChange(const QString& text) {
    const QString day = text.trimmed();
    // Clearing the field means the same as choosing the game day: both store an empty string.
    const bool on_game_day = day.isEmpty() || day == kOnGameDay;
    const bool reads = on_game_day || valid_age_day(day.toStdString());
    if (reads)
        settings_.age_on = on_game_day ? std::string() : day.toStdString();
    Label_age_on_problem->setText(reads ? QString() : QStringLiteral("請寫成 MM-DD，例如 08-31"));
    Button_ok->setEnabled(reads);
}

// A built-in table shows its text too, so that one's own can start from it under another name.
void TForm_rest_rules::ListBox_rulesClick() {
    const QListWidgetItem* item = ListBox_rules->currentItem();
    // There is no current item while the list is empty or nothing is selected; the edits then keep
    // what they hold.
    if (!item)
        return;
    const RulesLookup found = rules_by_name(item->text().toStdString(), settings_.own);
    if (!found.rules)
        return;
    Edit_rules_name->setText(item->text());
    Edit_rules_text->setText(qs(rules_text(*found.rules)));
}

// The two edits are parsed together, and on a problem nothing is stored and the typed text stays
// for correction. A table whose name is already among one's own is replaced where it stands, so
// the levels that refer to it by name follow the new contents and the list keeps its order.
void TForm_rest_rules::Button_save_rulesClick() {
    const ParsedRules parsed =
        parse_rules(Edit_rules_name->text().toStdString(), Edit_rules_text->text().toStdString());
    if (!parsed.rules) {
        show_message(this, qs(parsed.problem));
        return;
    }
    auto it = std::find_if(settings_.own.begin(), settings_.own.end(),
                           [&](const RestRules& r) { return r.name == parsed.rules->name; });
    if (it == settings_.own.end())
        settings_.own.push_back(*parsed.rules);
    else
        *it = *parsed.rules;
    show_settings();
}

// The levels that followed a removed table follow the other levels' table; where that was the removed
// one, "none".
void TForm_rest_rules::Button_remove_rulesClick() {
    // The table is named by the edit, not by the selected row, so a name typed by hand is removed
    // as well.
    const std::string name = Edit_rules_name->text().toStdString();
    if (is_builtin(name)) {
        show_message(this, QStringLiteral("內建的規則表不能刪除。"));
        return;
    }
    // Leaving here when no own table has the name keeps the levels and the fallback untouched for
    // a mistyped name.
    if (std::erase_if(settings_.own, [&](const RestRules& r) { return r.name == name; }) == 0)
        return;
    // Levels hold table names, so those naming the removed table must go with it. With U12 on A,
    // U15 on B and A as the fallback, removing A leaves only U15 on B, and the fallback becomes
    // "none".
    std::erase_if(settings_.levels, [&](const auto& l) { return l.second == name; });
    if (settings_.fallback == name)
        settings_.fallback = "none";
    // The edits stay empty only if no row is selected; otherwise show_settings selects a row again
    // and its table fills them.
    Edit_rules_name->clear();
    Edit_rules_text->clear();
    show_settings();
}

} // namespace pitch
