// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/Unit_roster.h"

#include "ui/ui_kit.h"

#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

namespace pitch {

// Lists the players that a roster callback returns, copies the chosen row into the edit boxes, and
// hands the boxes back through put_player, either as a new player or as a change to a named one.
// Table row i is always players_[i], so FormShow reloads both together after a write. An import
// sends its players through the same put_player and then reloads too. Apart from the dialog,
// complete_from_roster gives a line edit a completer whose list is refilled from a roster callback
// when the edited text is one character long.
TForm_roster::TForm_roster(SeasonSources sources, QWidget* parent)
    : QDialog(parent),
      TableWidget_roster(make_table(this, "TableWidget_roster",
                                    {QStringLiteral("名字"), QStringLiteral("背號"), QStringLiteral("投球"),
                                     QStringLiteral("生日"), QStringLiteral("狀態")},
                                    16)),
      Edit_name(new QLineEdit(this)), Edit_number(new QLineEdit(this)), ComboBox_throws(new QComboBox(this)),
      Edit_birth_date(new QLineEdit(this)), CheckBox_retired(new QCheckBox(QStringLiteral("已退出"), this)),
      Label_reason(new QLabel(this)), Button_add(make_button(this, "Button_add", "新增")),
      Button_change(make_button(this, "Button_change", "變更")),
      Button_import(make_button(this, "Button_import", "匯入 CSV…")),
      Button_close(make_button(this, "Button_close", "關閉")), sources_(std::move(sources)) {
    setObjectName(QStringLiteral("Form_roster"));
    setWindowTitle(QStringLiteral("球員名單"));
    setFont(ming_font(16));
    Edit_name->setObjectName(QStringLiteral("Edit_name"));
    Edit_number->setObjectName(QStringLiteral("Edit_number"));
    ComboBox_throws->setObjectName(QStringLiteral("ComboBox_throws"));
    // The stored code, not the visible text, is what entered() reads. The entry with an empty code
    // has to stay first, because the selection code falls back to index 0.
    ComboBox_throws->addItem(QStringLiteral("（不明）"), QString());
    ComboBox_throws->addItem(QStringLiteral("右投"), QStringLiteral("R"));
    ComboBox_throws->addItem(QStringLiteral("左投"), QStringLiteral("L"));
    Edit_birth_date->setObjectName(QStringLiteral("Edit_birth_date"));
    Edit_birth_date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    CheckBox_retired->setObjectName(QStringLiteral("CheckBox_retired"));
    Label_reason->setObjectName(QStringLiteral("Label_reason"));
    Label_reason->setStyleSheet(QStringLiteral("color: #c00000"));
    Label_reason->setWordWrap(true);
    TableWidget_roster->verticalHeader()->hide();
    TableWidget_roster->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TableWidget_roster->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableWidget_roster->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名字"), Edit_name);
    form->addRow(QStringLiteral("背號"), Edit_number);
    form->addRow(QStringLiteral("投球"), ComboBox_throws);
    form->addRow(QStringLiteral("生日"), Edit_birth_date);
    form->addRow(QString(), CheckBox_retired);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_add);
    buttons->addWidget(Button_change);
    buttons->addWidget(Button_import);
    buttons->addStretch();
    buttons->addWidget(Button_close);
    auto* all = new QVBoxLayout(this);
    all->addWidget(TableWidget_roster, 1);
    all->addLayout(form);
    all->addWidget(Label_reason);
    all->addLayout(buttons);

    connect(TableWidget_roster, &QTableWidget::itemSelectionChanged, this,
            [this] { guarded(this, [this] { TableWidget_rosterSelect(); }); });
    on_click(Button_add, this, &TForm_roster::Button_addClick);
    on_click(Button_change, this, &TForm_roster::Button_changeClick);
    on_click(Button_import, this, &TForm_roster::Button_importClick);
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 560);
    // This runs last because it needs the table, the button and sources_ in place. The list is
    // loaded here once, and again after a successful put or an import.
    FormShow();
}

void TForm_roster::FormShow() {
    // Without a roster callback the table is simply empty.
    players_ = sources_.roster ? sources_.roster() : std::vector<RosterPlayer>{};
    TableWidget_roster->setRowCount(static_cast<int>(players_.size()));
    for (int i = 0; i < static_cast<int>(players_.size()); ++i) {
        const RosterPlayer& p = players_[static_cast<std::size_t>(i)];
        // The cells follow the order of the headings given in the constructor. A throwing code
        // other than R or L shows as a blank cell.
        const QString cells[] = {qs(p.name), qs(p.number),
                                 p.throws == "R"   ? QStringLiteral("右投")
                                 : p.throws == "L" ? QStringLiteral("左投")
                                                   : QString(),
                                 qs(p.birth_date), p.retired ? QStringLiteral("已退出") : QString()};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
            TableWidget_roster->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Reloading may move or drop the current row, so the button's state is worked out again.
    Button_change->setEnabled(TableWidget_roster->currentRow() >= 0);
}

void TForm_roster::TableWidget_rosterSelect() {
    const int row = TableWidget_roster->currentRow();
    Button_change->setEnabled(row >= 0);
    // FormShow replaces players_ before it resizes the table, so a selection change raised during
    // the resize could name a row that players_ no longer has.
    if (row < 0 || row >= static_cast<int>(players_.size()))
        return;
    const RosterPlayer& p = players_[static_cast<std::size_t>(row)];
    Edit_name->setText(qs(p.name));
    Edit_number->setText(qs(p.number));
    // findData gives -1 for a code the box does not offer, and max turns that into 0, the unknown
    // entry. With "L" it gives 2.
    ComboBox_throws->setCurrentIndex(std::max(0, ComboBox_throws->findData(qs(p.throws))));
    Edit_birth_date->setText(qs(p.birth_date));
    CheckBox_retired->setChecked(p.retired);
    // An earlier refusal was about other contents of the boxes, so it goes once a row is loaded.
    Label_reason->clear();
}

// The values are in the field order of RosterPlayer. Text is trimmed but not checked here: the
// date goes on as typed, and a refusal comes back from put_player.
RosterPlayer TForm_roster::entered() const {
    return {Edit_name->text().trimmed().toStdString(), Edit_number->text().trimmed().toStdString(),
            ComboBox_throws->currentData().toString().toStdString(),
            Edit_birth_date->text().trimmed().toStdString(), CheckBox_retired->isChecked()};
}

// The player in the boxes kept (under `old_name` when one is changed); why not is said under the boxes.
void TForm_roster::put(const std::string& old_name) {
    if (!sources_.put_player)
        return;
    const std::string why = sources_.put_player(entered(), old_name);
    // An empty answer means the player was kept, and setting it also wipes the previous refusal.
    // After a refusal nothing is reloaded, so the entry stays in the boxes to be corrected.
    Label_reason->setText(qs(why));
    if (why.empty())
        FormShow();
}

void TForm_roster::Button_addClick() {
    const RosterPlayer p = entered();
    // The match is exact, on the trimmed name, against the list as last loaded. A name already
    // there is turned away before put_player is called.
    if (std::any_of(players_.begin(), players_.end(),
                    [&](const RosterPlayer& k) { return k.name == p.name; })) {
        Label_reason->setText(QStringLiteral("名單上已有「%1」：選那一列再按「變更」。").arg(qs(p.name)));
        return;
    }
    // The empty old name marks an addition rather than a change.
    put({});
}

void TForm_roster::Button_changeClick() {
    const int row = TableWidget_roster->currentRow();
    // The old name comes from players_, not from the box, so that a rename reaches the right
    // player: with 甲 in the row and 乙 typed, put_player gets 乙 together with the old name 甲.
    if (row >= 0 && row < static_cast<int>(players_.size()))
        put(players_[static_cast<std::size_t>(row)].name);
}

void TForm_roster::Button_importClick() {
    const QString path = ask_file(this, {.name = QStringLiteral("RosterFileDialog"),
                                         .title = QStringLiteral("匯入球員名單"),
                                         .filter = QStringLiteral("CSV 檔 (*.csv)")});
    // A cancelled file dialog gives an empty path.
    if (path.isEmpty() || !sources_.put_player)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        show_message(this, QStringLiteral("無法讀取 %1：%2").arg(file.fileName(), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    QStringList told;
    // The view points into bytes, which must outlive this call. Each player is stored with an
    // empty old name, and the lines reported are gathered for a single message at the end.
    import_roster(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), players_,
        [this](const RosterPlayer& p) { return sources_.put_player(p, {}); },
        [&told](const std::string& line) { told << qs(line); });
    // Reloaded whatever was reported, since some players may have been stored even if others were
    // not.
    FormShow();
    // Keeps the message box to a readable height: of 23 lines the first 20 are shown, then a line
    // saying 3 more remain.
    constexpr qsizetype kShown = 20;
    QString text = told.mid(0, kShown).join(u'\n');
    if (told.size() > kShown)
        text += QStringLiteral("\n……另有 %1 列").arg(told.size() - kShown);
    show_message(this, text.isEmpty() ? QStringLiteral("檔案中沒有球員。") : text);
}

namespace {

// Offers "陳大同 7" and puts "陳大同" in the box.
class RosterCompleter : public QCompleter {
  public:
    using QCompleter::QCompleter;
    // QCompleter asks this for the text to put in the box, so the name alone is taken from
    // UserRole while the popup shows the item's own text.
    QString pathFromIndex(const QModelIndex& index) const override {
        return index.data(Qt::UserRole).toString();
    }
};

// The box's completer over a model of its own, built at the first character typed: a start where no
// name is typed never pays for it.
RosterCompleter* install_roster_completer(QLineEdit* box) {
    // The box is parent to both the model and the completer, so both are deleted with it.
    auto* completer = new RosterCompleter(new QStandardItemModel(box), box);
    completer->setObjectName(QStringLiteral("RosterCompleter"));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matching anywhere in the item's text lets a shirt number, which stands after the name, find
    // its player.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    box->setCompleter(completer);
    return completer;
}

} // namespace

void complete_from_roster(QLineEdit* box, std::function<std::vector<RosterPlayer>()> roster) {
    if (!roster)
        return;
    // textEdited comes from the user's editing and not from setText, so filling the box from code
    // never loads the roster. With the box as context, the connection ends when the box is
    // destroyed.
    QObject::connect(
        box, &QLineEdit::textEdited, box, [box, roster = std::move(roster)](const QString& text) {
            // Longer text only narrows the list already loaded. Deleting back to one character
            // loads it again.
            if (text.size() != 1)
                return;
            // The cast gives null both for no completer and for one of another kind; either way
            // the roster completer is installed.
            auto* completer = dynamic_cast<RosterCompleter*>(box->completer());
            if (!completer)
                completer = install_roster_completer(box);
            auto* model = static_cast<QStandardItemModel*>(completer->model());
            model->clear();
            for (const RosterPlayer& p : roster()) {
                if (p.retired)
                    continue;
                // The text holds name and number so that either can match; a player without a
                // number gets no trailing space.
                auto* item = new QStandardItem(qs(p.number.empty() ? p.name : p.name + ' ' + p.number));
                item->setData(qs(p.name), Qt::UserRole);
                model->appendRow(item);
            }
            // The model has just been refilled, so the prefix is applied to the new items before
            // they are counted.
            completer->setCompletionPrefix(text);
            if (box->hasFocus() && completer->completionCount() > 0)
                completer->complete();
        });
}

} // namespace pitch
