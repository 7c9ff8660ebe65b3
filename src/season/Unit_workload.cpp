// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/Unit_workload.h"

#include "season/rest_settings.h"
#include "season/workload.h"
#include "text/dates.h"
#include "ui/ui_kit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

namespace pitch {

// Shows, for the day in the date box, how much each pitcher has thrown and whether he may pitch,
// and lists the games without a date apart. Showing the window, changing the day or setting new
// sources while it is visible all lead to FormShow, which asks the sources again and refills both
// tables. The roster button takes its name from the first column of the selected row, so it
// depends on the order in which FormShow lays out the cells. The two date-box helpers at the top
// serve the season window too.
QDateEdit* make_date_edit(QWidget* parent, const char* name, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// Goes through date_text and not the box's own display text, so the form handed to the library
// does not depend on the display format. The casts are needed because QDate gives int and chrono's
// month and day take unsigned.
std::string date_shown(const QDateEdit* box) {
    const QDate d = box->date();
    return date_text(std::chrono::year_month_day{std::chrono::year{d.year()},
                                                 std::chrono::month{static_cast<unsigned>(d.month())},
                                                 std::chrono::day{static_cast<unsigned>(d.day())}});
}

namespace {

// Red marks a pitcher who may not pitch that day, amber one who may only because of the zero-rest
// band; Label_rules explains both to the user.
const QColor kRed(0xc0, 0, 0), kAmber(0xb0, 0x60, 0);

} // namespace

// The headings listed here and the cells array in FormShow must keep the same order and number, as
// cells are placed by index alone.
TForm_workload::TForm_workload(QWidget* parent)
    : QDialog(parent), DateEdit_day(make_date_edit(this, "DateEdit_day", QDate::currentDate())),
      TableWidget_workload(make_table(
          this, "TableWidget_workload",
          {QStringLiteral("投手"), QStringLiteral("最後出賽日"), QStringLiteral("當日球數"),
           QStringLiteral("需休息天數"), QStringLiteral("可出賽日"), QStringLiteral("當日可否出賽"),
           QStringLiteral("7 日球數"), QStringLiteral("連續天數"), QStringLiteral("原因")},
          16)),
      Label_undated(new QLabel(QStringLiteral("無日期的比賽（不在任何一天，未計入上表）"), this)),
      TableWidget_undated(
          make_table(this, "TableWidget_undated",
                     {QStringLiteral("比賽檔"), QStringLiteral("對手"), QStringLiteral("投手與球數")}, 16)),
      Label_rules(new QLabel(this)),
      Button_add_roster(make_button(this, "Button_add_roster", "加入球員名單")),
      Button_close(make_button(this, "Button_close", "關閉")) {
    setObjectName(QStringLiteral("Form_workload"));
    setWindowTitle(QStringLiteral("投手工作量"));
    setFont(ming_font(16));
    TableWidget_workload->verticalHeader()->hide();
    TableWidget_workload->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TableWidget_workload->horizontalHeader()->setStretchLastSection(true);
    TableWidget_workload->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so that the current row names exactly one pitcher for
    // Button_add_rosterClick.
    TableWidget_workload->setSelectionMode(QAbstractItemView::SingleSelection);
    TableWidget_undated->verticalHeader()->hide();
    TableWidget_undated->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TableWidget_undated->horizontalHeader()->setStretchLastSection(true);
    Label_undated->setObjectName(QStringLiteral("Label_undated"));
    Label_rules->setObjectName(QStringLiteral("Label_rules"));
    Label_rules->setText(
        QStringLiteral("休息天數依各層級的休息規則（功能表 → 休息規則…），名單上有生日的球員依年齡。"
                       "紅字：當日不可出賽；橘字：只因前一次在 0 天休息的球數內才可出賽。"));
    Label_rules->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期"), this));
    top->addWidget(DateEdit_day);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_add_roster);
    buttons->addStretch();
    buttons->addWidget(Button_close);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    // The heights are shared 3 to 1. When FormShow hides the undated table, its part goes to this
    // one.
    all->addWidget(TableWidget_workload, 3);
    all->addWidget(Label_undated);
    all->addWidget(TableWidget_undated, 1);
    all->addWidget(Label_rules);
    all->addLayout(buttons);
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_add_roster, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { Button_add_rosterClick(); }); });
    // Connected after the box got its first date, so building the window asks the sources nothing.
    connect(DateEdit_day, &QDateEdit::dateChanged, this, [this] { guarded(this, [this] { FormShow(); }); });
    resize(1100, 640);
}

void TForm_workload::set_sources(SeasonSources sources) {
    sources_ = std::move(sources);
    // While hidden, the window only keeps the sources; showEvent fills it later.
    if (isVisible())
        FormShow();
}

// Built afresh at each showing: games may have entered the library since.
void TForm_workload::showEvent(QShowEvent* event) {
    guarded(this, [this] { FormShow(); });
    QDialog::showEvent(event);
}

// Everything is worked out anew for the chosen day, and both tables are overwritten whole. A
// source that is not set counts as no rows.
void TForm_workload::FormShow() {
    const std::string date = date_shown(DateEdit_day);
    // The same date picks the days to fetch and is the day the rest is judged for. The rest rules
    // are read at each filling, so changed settings take effect the next time.
    const std::vector<WorkloadRow> rows =
        sources_.pitcher_days
            ? workload(sources_.pitcher_days(date), date, RulesChoice(stored_rest_settings()))
            : std::vector<WorkloadRow>{};
    TableWidget_workload->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const WorkloadRow& r = rows[static_cast<std::size_t>(i)];
        QString reason = qs(reason_chinese(r.reason));
        // The separator is put in only when a reason already stands before it; otherwise the note
        // on the second game stands alone.
        if (r.second_game)
            reason += (reason.isEmpty() ? QString() : QStringLiteral("；")) + QStringLiteral("同日第二場");
        // The name has to stay first: Button_add_rosterClick reads it back from column 0.
        const QString cells[] = {qs(r.pitcher),
                                 qs(r.last_date),
                                 QString::number(r.last_day_pitches),
                                 QString::number(r.rest_days),
                                 qs(r.eligible_on),
                                 r.may_pitch ? QStringLiteral("可") : QStringLiteral("不可"),
                                 QString::number(r.pitches_7_days),
                                 QString::number(r.consecutive_days),
                                 reason};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Red goes before amber: a pitcher who may not pitch is red even if zero_band_only is
            // set. The items are new each time, so no colour is left from another day.
            if (!r.may_pitch)
                item->setForeground(kRed);
            else if (r.zero_band_only)
                item->setForeground(kAmber);
            TableWidget_workload->setItem(i, c, item);
        }
    }
    const std::vector<UndatedGame> undated =
        sources_.undated_games ? sources_.undated_games() : std::vector<UndatedGame>{};
    TableWidget_undated->setRowCount(static_cast<int>(undated.size()));
    for (int i = 0; i < static_cast<int>(undated.size()); ++i) {
        const UndatedGame& g = undated[static_cast<std::size_t>(i)];
        QStringList pitchers;
        // Two pitchers with 30 and 12 pitches become one cell: each name with its count, joined by
        // the list comma.
        for (const auto& [name, pitches] : g.pitchers)
            pitchers << QStringLiteral("%1 %2 球").arg(qs(name)).arg(pitches);
        const QString cells[] = {qs(g.source), qs(g.opponent), pitchers.join(QStringLiteral("、"))};
        for (int c = 0; c < 3; ++c)
            TableWidget_undated->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Heading and table go together; without undated games neither takes up room.
    Label_undated->setVisible(!undated.empty());
    TableWidget_undated->setVisible(!undated.empty());
    // Without a function to store a player the button stays grey.
    Button_add_roster->setEnabled(static_cast<bool>(sources_.put_player));
}

void TForm_workload::Button_add_rosterClick() {
    const int row = TableWidget_workload->currentRow();
    // currentRow is -1 when nothing is selected. The roster is needed as well as put_player, since
    // the check for a name already listed reads it.
    if (row < 0 || !sources_.put_player || !sources_.roster) {
        show_message(this, QStringLiteral("請先在表中選一位投手。"));
        return;
    }
    const std::string name = TableWidget_workload->item(row, 0)->text().toStdString();
    const std::vector<RosterPlayer> roster = sources_.roster();
    // Names are compared exactly, so another spelling counts as another player, and two players of
    // the same name count as one.
    if (std::any_of(roster.begin(), roster.end(), [&](const RosterPlayer& p) { return p.name == name; })) {
        show_message(this, qs(name) + QStringLiteral(" 已在球員名單上。"));
        return;
    }
    // Only the name is known here, so the other fields are left for the roster window. An empty
    // answer means he was added; any other text is the reason he was not, and is shown as it
    // stands.
    const std::string why = sources_.put_player(RosterPlayer{name, {}, {}, {}, false}, {});
    show_message(this,
                 why.empty()
                     ? qs(name) + QStringLiteral(" 已加入球員名單（背號、生日可在 比賽 → 球員名單… 補上）。")
                     : qs(why));
}

} // namespace pitch
