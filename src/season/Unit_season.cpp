// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/Unit_season.h"

#include "season/Unit_workload.h"
#include "text/csv.h"
#include "ui/trend_charts.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pitch {
namespace {

// Fills a window with one pitcher's totals over the games that the date and opponent boxes keep.
// Showing the window, or new sources while it is visible, runs FormShow, which refills the two
// name lists and ends in show_totals; a change of dates, opponent or pitcher goes to show_totals
// directly. That method asks the sources again, stores the answer in shown_ and has the tables,
// chart and map drawn from it, so shown_ must be set before any of them runs. The zone boxes only
// redraw the map from shown_. Saving the CSV works out every listed pitcher anew and leaves shown_
// alone.
QStringList situation_titles() {
    QStringList titles;
    for (const CountSituation& s : count_situations)
        titles << qs(s.title);
    return titles;
}

// The line table's headings: the game's date, his pitches and strike rate, then the line's columns.
QStringList line_titles() {
    QStringList titles{QStringLiteral("日期"), QStringLiteral("球數"), QStringLiteral("好球率")};
    // Starts at 1 because the date stands in place of the first heading. show_lines skips field 0
    // of line_fields in the same way, so headings and cells stay aligned only while both skip one.
    for (std::size_t c = 1; c < std::size(kLineHeadings); ++c)
        titles << qs(kLineHeadings[c]);
    // The heading of the cell that show_lines adds last, after the line's own fields.
    return titles << QStringLiteral("首球好球後勝");
}

// The dash stands until the first show_totals writes a figure over it.
QLabel* make_figure(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A count of zero leaves the cell empty, which also keeps a total of zero away from the division,
// as n is one of the parts of total. With 3 of 12 the cell reads 3 and, in brackets, the share
// that strike_rate_text gives for 3 in 12.
QString count_and_share(int n, int total) {
    return n == 0 ? QString() : QStringLiteral("%1（%2）").arg(n).arg(qs(strike_rate_text(n, total)));
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here:
// Panel_map has to stay declared before Label_map and Map_zone, which take it as their parent. All
// widgets hang on the window or on a child of it, so Qt deletes them with it.
TForm_season::TForm_season(QWidget* parent)
    : QDialog(parent), CheckBox_all_dates(new QCheckBox(QStringLiteral("全部日期"), this)),
      DateEdit_from(make_date_edit(this, "DateEdit_from", QDate(QDate::currentDate().year(), 1, 1))),
      DateEdit_to(make_date_edit(this, "DateEdit_to", QDate::currentDate())),
      ComboBox_opponent(new QComboBox(this)), ListBox_pitchers(new QListWidget(this)),
      Label_games(make_figure(this, "Label_games")), Label_pitches(make_figure(this, "Label_pitches")),
      Label_strike_rate(make_figure(this, "Label_strike_rate")),
      Label_first_pitch(make_figure(this, "Label_first_pitch")),
      Label_batters(make_figure(this, "Label_batters")), Label_whiffs(make_figure(this, "Label_whiffs")),
      Label_hits(make_figure(this, "Label_hits")), Label_vs_left(make_figure(this, "Label_vs_left")),
      Label_vs_right(make_figure(this, "Label_vs_right")),
      TableWidget_mix(make_table(this, "TableWidget_mix", situation_titles(), 16)),
      TableWidget_lines(make_table(this, "TableWidget_lines", line_titles(), 16)),
      TableWidget_speed(
          make_table(this, "TableWidget_speed",
                     {QStringLiteral("測速球數"), QStringLiteral("平均"), QStringLiteral("最快")}, 16)),
      ChartView_games(new QChartView(this)), Panel_map(new QWidget(this)), Label_map(new QLabel(Panel_map)),
      Map_zone(new ZoneMap(Panel_map)), filters_(make_zone_filters(this)),
      Button_save(make_button(this, "Button_save", "存檔")),
      Button_save_map(make_button(this, "Button_save_map", "存圖")),
      Button_close(make_button(this, "Button_close", "關閉")),
      SaveDialog_season(new SaveDialog(this, "SaveDialog_season", QStringLiteral("球季統計"), {},
                                       QStringLiteral("CSV 檔 (*.csv)"))),
      SaveDialog_map(new SaveDialog(this, "SaveDialog_map", QStringLiteral("球季好球帶分布圖"), {},
                                    QStringLiteral("PNG 圖片 (*.png)"))) {
    setObjectName(QStringLiteral("Form_season"));
    setWindowTitle(QStringLiteral("球季統計"));
    setFont(ming_font(16));
    CheckBox_all_dates->setObjectName(QStringLiteral("CheckBox_all_dates"));
    CheckBox_all_dates->setChecked(true);
    // Set by hand to match the ticked box: the toggled handler that does this later is not
    // connected yet.
    DateEdit_from->setEnabled(false);
    DateEdit_to->setEnabled(false);
    ComboBox_opponent->setObjectName(QStringLiteral("ComboBox_opponent"));
    ComboBox_opponent->setMinimumWidth(160);
    ListBox_pitchers->setObjectName(QStringLiteral("ListBox_pitchers"));
    ListBox_pitchers->setMaximumWidth(180);
    QStringList types;
    for (std::string_view type : labels::ball)
        types << qs(type);
    // The extra row for the column sums. show_totals finds it at index labels::ball.size(), so it
    // must stay last.
    types << QStringLiteral("合計");
    TableWidget_mix->setRowCount(static_cast<int>(types.size()));
    TableWidget_mix->setVerticalHeaderLabels(types);
    TableWidget_mix->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TableWidget_mix->verticalHeader()->setDefaultSectionSize(22); // every row in sight at 1366×768
    Panel_map->setObjectName(QStringLiteral("Panel_map"));
    Panel_map->setAutoFillBackground(true); // the saved picture gets the window's background
    Label_map->setObjectName(QStringLiteral("Label_map"));
    auto* map_box = new QVBoxLayout(Panel_map);
    map_box->addWidget(Label_map);
    map_box->addWidget(Map_zone, 0, Qt::AlignHCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(CheckBox_all_dates);
    top->addWidget(new QLabel(QStringLiteral("從"), this));
    top->addWidget(DateEdit_from);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(DateEdit_to);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("對手"), this));
    top->addWidget(ComboBox_opponent);
    top->addStretch();

    auto* figures = new QGroupBox(QStringLiteral("成績"), this);
    auto* form = new QFormLayout(figures);
    form->setVerticalSpacing(2);
    form->addRow(QStringLiteral("出賽場數"), Label_games);
    form->addRow(QStringLiteral("投球數"), Label_pitches);
    form->addRow(QStringLiteral("好球率"), Label_strike_rate);
    form->addRow(QStringLiteral("第一球好球"), Label_first_pitch);
    form->addRow(QStringLiteral("面對打者"), Label_batters);
    form->addRow(QStringLiteral("揮棒落空"), Label_whiffs);
    form->addRow(QStringLiteral("被安打"), Label_hits);
    form->addRow(QStringLiteral("對左打"), Label_vs_left);
    form->addRow(QStringLiteral("對右打"), Label_vs_right);
    auto* map_group = new QGroupBox(QStringLiteral("好球帶分布"), this);
    auto* map_column = new QVBoxLayout(map_group);
    auto* choices = new QGridLayout;
    // Four boxes in two columns: box 1 goes to row 0, column 1, and box 2 to row 1, column 0.
    for (int i = 0; i < 4; ++i)
        choices->addWidget(filters_.all()[static_cast<std::size_t>(i)], i / 2, i % 2);
    map_column->addLayout(choices);
    map_column->addWidget(Panel_map);
    map_column->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addWidget(figures, 1);
    upper->addWidget(map_group);
    // The pitch mix and the line by game share the lower half: one tab each.
    auto* mix = new QTabWidget(this);
    mix->setObjectName(QStringLiteral("Tabs_season"));
    mix->addTab(TableWidget_mix, QStringLiteral("各球數狀況的球種"));
    mix->addTab(TableWidget_lines, QStringLiteral("投手成績（每場與合計）"));
    TableWidget_lines->verticalHeader()->hide();
    mix->addTab(TableWidget_speed, QStringLiteral("球速"));
    TableWidget_speed->setRowCount(static_cast<int>(labels::ball.size()));
    // The same headings without the closing total, since speeds are shown by type only. Row t is
    // then type t of labels::ball, which show_speeds relies on.
    TableWidget_speed->setVerticalHeaderLabels(types.mid(0, static_cast<int>(labels::ball.size())));
    TableWidget_speed->verticalHeader()->setDefaultSectionSize(22);
    TableWidget_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ChartView_games->setObjectName(QStringLiteral("ChartView_games"));
    ChartView_games->setRenderHint(QPainter::Antialiasing);
    mix->addTab(ChartView_games, QStringLiteral("每場趨勢"));
    auto* right = new QVBoxLayout;
    right->addLayout(upper);
    right->addWidget(mix, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ListBox_pitchers);
    middle->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_save);
    buttons->addWidget(Button_save_map);
    buttons->addWidget(Button_close);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(buttons);

    // Takes no arguments, and Qt drops those a slot does not accept, so this one function serves
    // the date, index and row signals alike. Connected only now, when every widget it reads
    // exists.
    const auto refresh = [this] { guarded(this, [this] { show_totals(); }); };
    connect(CheckBox_all_dates, &QCheckBox::toggled, this, [this, refresh](bool all_dates) {
        // The greyed boxes are only a sign for the user; filter() looks at the check box itself,
        // not at whether the date boxes are enabled.
        DateEdit_from->setEnabled(!all_dates);
        DateEdit_to->setEnabled(!all_dates);
        refresh();
    });
    connect(DateEdit_from, &QDateEdit::dateChanged, this, refresh);
    connect(DateEdit_to, &QDateEdit::dateChanged, this, refresh);
    // activated comes only from the user's own choice, while currentRowChanged below also fires
    // when code moves the row; FormShow blocks both boxes while it refills them.
    connect(ComboBox_opponent, &QComboBox::activated, this, refresh);
    connect(ListBox_pitchers, &QListWidget::currentRowChanged, this, refresh);
    // These choices do not change the totals, so the map alone is redrawn from shown_ and the
    // library is not asked again.
    for (QComboBox* box : filters_.all())
        connect(box, &QComboBox::currentIndexChanged, this, &TForm_season::show_map);
    on_click(Button_save, this, &TForm_season::Button_saveClick);
    on_click(Button_save_map, this, &TForm_season::Button_save_mapClick);
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1100, 680);
}

void TForm_season::set_sources(SeasonSources sources) {
    sources_ = std::move(sources);
    // A hidden window needs nothing now, as showEvent fills it before it appears.
    if (isVisible())
        FormShow();
}

// Built afresh at each showing: games may have entered the library since.
void TForm_season::showEvent(QShowEvent* event) {
    guarded(this, [this] { FormShow(); });
    QDialog::showEvent(event);
}

// The choices are carried over by name, not by row, because a new name in the library can shift
// the rows. A name that is gone falls back to the first pitcher, or to all opponents.
void TForm_season::FormShow() {
    // The text is copied out before clear() deletes the item that holds it.
    const QString pitcher =
        ListBox_pitchers->currentItem() ? ListBox_pitchers->currentItem()->text() : QString();
    // Entry 0 is the choice of all opponents, not a name, so it is remembered as no name.
    const QString opponent =
        ComboBox_opponent->currentIndex() > 0 ? ComboBox_opponent->currentText() : QString();
    // Without the blockers, clearing and filling the list would emit row changes and run
    // show_totals on half-filled lists. They hold until the method returns, which is why
    // show_totals is called outright at the end, once.
    const QSignalBlocker quiet_list(ListBox_pitchers), quiet_box(ComboBox_opponent);
    ListBox_pitchers->clear();
    if (sources_.pitchers)
        for (const std::string& name : sources_.pitchers())
            ListBox_pitchers->addItem(qs(name));
    ComboBox_opponent->clear();
    ComboBox_opponent->addItem(QStringLiteral("全部"));
    if (sources_.opponents)
        for (const std::string& name : sources_.opponents())
            ComboBox_opponent->addItem(qs(name));
    // findText gives -1 for a name no longer listed, and max turns that into entry 0, all
    // opponents.
    ComboBox_opponent->setCurrentIndex(std::max(0, ComboBox_opponent->findText(opponent)));
    const QList<QListWidgetItem*> found = ListBox_pitchers->findItems(pitcher, Qt::MatchExactly);
    // With no pitchers at all, row 0 does not exist and the list keeps no current item;
    // show_totals then shows empty totals.
    ListBox_pitchers->setCurrentRow(found.isEmpty() ? 0 : ListBox_pitchers->row(found.constFirst()));
    show_totals();
}

// Read from the boxes at each call, so the window and the saved CSV follow the same choice. With
// all dates ticked, from and to keep their defaults, whatever the greyed boxes show.
SeasonFilter TForm_season::filter() const {
    SeasonFilter f;
    if (!CheckBox_all_dates->isChecked()) {
        f.from = date_shown(DateEdit_from);
        f.to = date_shown(DateEdit_to);
    }
    // The label of entry 0 must not get into the filter, where it would be taken for an opponent's
    // name.
    if (ComboBox_opponent->currentIndex() > 0)
        f.opponent = ComboBox_opponent->currentText().toStdString();
    return f;
}

// Asks the source and adds up anew at each call; nothing is kept between calls. A pitcher without
// a pitch in the filtered games, or a missing source, gives empty totals that still bear his name,
// so the map heading and the CSV can name him.
SeasonTotals TForm_season::totals_of(const std::string& pitcher) const {
    SeasonTotals t;
    t.figures.name = pitcher;
    if (!sources_.season_pitches)
        return t;
    const std::vector<SeasonPitch> rows = sources_.season_pitches(pitcher, filter());
    // season_totals returns a list of totals by pitcher; the entry is picked by name instead of
    // trusting its place in the list.
    for (SeasonTotals& found : season_totals(rows))
        if (found.figures.name == pitcher)
            return found;
    return t;
}

void TForm_season::show_totals() {
    const QListWidgetItem* item = ListBox_pitchers->currentItem();
    // Assigned before anything is drawn: the labels below and show_lines, show_speeds and show_map
    // all read shown_. No current pitcher gives empty totals, which overwrite the figures of the
    // one shown before.
    shown_ = item ? totals_of(item->text().toStdString()) : SeasonTotals{};
    const PitcherFigures& f = shown_.figures;
    Label_games->setText(QString::number(shown_.games));
    Label_pitches->setText(
        QStringLiteral("%1（好球 %2，壞球 %3）").arg(f.pitches).arg(f.strikes).arg(f.balls));
    // The labels are handed over by position, so their order here decides which figure each one
    // gets.
    show_figure_labels({Label_strike_rate, Label_first_pitch, Label_batters, Label_whiffs, Label_hits,
                        Label_vs_left, Label_vs_right},
                       f);
    const int totals_row = static_cast<int>(labels::ball.size());
    // One column per count situation, in the order of situation_titles. Shares are taken within
    // the column: with 6, 3 and 1 pitches the total is 10, and the second type shows 3 with its
    // share of 10.
    for (int s = 0; s < kSituations; ++s) {
        const auto& types = shown_.mix[static_cast<std::size_t>(s)];
        int total = 0;
        for (int n : types)
            total += n;
        for (int b = 0; b < totals_row; ++b)
            TableWidget_mix->setItem(
                b, s, new QTableWidgetItem(count_and_share(types[static_cast<std::size_t>(b)], total)));
        // Written even when it is 0, unlike the type cells, so an unused situation shows a 0 under
        // empty cells. setItem deletes the item it replaces.
        TableWidget_mix->setItem(totals_row, s, new QTableWidgetItem(QString::number(total)));
    }
    show_lines();
    show_speeds();
    show_map();
}

// In the unit the main window takes speeds in; a type without a measured pitch stays empty.
void TForm_season::show_speeds() {
    // Asked for at each filling, so a changed unit shows the next time the figures are drawn.
    const SpeedUnit unit = stored_speed_unit();
    for (int t = 0; t < TableWidget_speed->rowCount(); ++t) {
        const SpeedTally& s = shown_.speeds[static_cast<std::size_t>(t)];
        const QString unit_text = u' ' + qs(unit_label(unit));
        // Without a measured pitch there is no average to take. The empty texts are still written,
        // or the speeds of the pitcher shown before would stay in the row.
        const QStringList cells =
            s.measured == 0 ? QStringList{QString(), QString(), QString()}
                            : QStringList{QString::number(s.measured),
                                          QString::number(shown_speed(s.average(), unit)) + unit_text,
                                          QString::number(shown_speed(s.top, unit)) + unit_text};
        for (int c = 0; c < 3; ++c)
            TableWidget_speed->setItem(t, c, new QTableWidgetItem(cells[c]));
    }
}

void TForm_season::show_lines() {
    const auto& games = shown_.game_lines;
    // One row more than there are games, for the totals: three games fill rows 0 to 2 and the
    // totals go in row 3.
    TableWidget_lines->setRowCount(static_cast<int>(games.size()) + 1);
    // Games and totals go through the same function, so that both get the same columns and format.
    const auto row = [this](int r, const QString& date, int pitches, int strikes, const PitcherLine& l) {
        const std::vector<std::string> fields = line_fields(l);
        QStringList cells{date, QString::number(pitches), qs(strike_rate_text(strikes, pitches))};
        for (std::size_t c = 1; c < fields.size(); ++c)
            cells << qs(fields[c]);
        // Count won, first-pitch strikes, then the share: 5 won after 8 such strikes begins with
        // 5/8.
        cells << QStringLiteral("%1/%2（%3）")
                     .arg(l.won_after_first_strike)
                     .arg(l.first_pitch_strikes)
                     .arg(qs(won_share_text(l)));
        for (int c = 0; c < cells.size(); ++c)
            TableWidget_lines->setItem(r, c, new QTableWidgetItem(cells[c]));
    };
    for (std::size_t g = 0; g < games.size(); ++g)
        row(static_cast<int>(g), qs(games[g].date), games[g].pitches, games[g].strikes, games[g].line);
    const PitcherFigures& f = shown_.figures;
    // The totals come ready from shown_ and are not added up from the rows above.
    row(static_cast<int>(games.size()), QStringLiteral("合計"), f.pitches, f.strikes, shown_.line);
    // Must be fetched before setChart puts the new one in its place. At the first filling it is
    // the empty chart that the view makes for itself.
    QChart* old = ChartView_games->chart();
    QChart* chart = make_season_chart(games);
    // The view takes its chart's smallest size as its own: the chart shrinks with the tab instead, and
    // the window keeps its smallest size.
    chart->setMinimumSize(1, 1);
    ChartView_games->setChart(chart);
    delete old; // the view gives up the chart it held
}

// Called after new totals and after a change of a zone box. The heading names pitcher and filter
// because it is part of the saved picture, which would not tell them otherwise.
void TForm_season::show_map() {
    const ZoneFilter filter = filters_.filter();
    show_zone(Map_zone, shown_.figures, filter);
    Label_map->setText(QStringLiteral("%1（%2）").arg(qs(shown_.figures.name)).arg(zone_filter_text(filter)));
}

// Every listed pitcher, one at a time, so that only one pitcher's pitches are held at once.
void TForm_season::Button_saveClick() {
    const std::optional<std::string> chosen = SaveDialog_season->run();
    if (!chosen)
        return;
    std::vector<SeasonTotals> totals;
    // totals_of applies the dates and opponent now chosen, so the file covers the same games as
    // the window. Pitchers without a pitch in them are still handed on, with empty totals.
    for (int i = 0; i < ListBox_pitchers->count(); ++i)
        totals.push_back(totals_of(ListBox_pitchers->item(i)->text().toStdString()));
    write_csv_file(with_suffix(*chosen, QStringLiteral("csv")).toStdString(), season_csv(totals));
}

void TForm_season::Button_save_mapClick() {
    const std::optional<std::string> chosen = SaveDialog_map->run();
    // Grabs the panel as it is drawn now, heading and map together, with the zone filter in force.
    if (chosen)
        save_png(Panel_map->grab(), with_suffix(*chosen, QStringLiteral("png")));
}

} // namespace pitch
