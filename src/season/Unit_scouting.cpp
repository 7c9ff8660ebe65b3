// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/Unit_scouting.h"

#include "entry/batters.h"
#include "export/scouting_pdf.h"
#include "text/csv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <set>

namespace pitch {
namespace {

// Shows how an opponent's batters have fared, through a chain of choices: opponent_chosen loads
// the opponent's plate appearances and rebuilds the batter and game lists, batter_chosen loads
// those of the batter picked, and show_batter narrows them to the ticked games and fills the tabs.
// Each step ends by calling the next, so a change refreshes what depends on it, and signals are
// blocked during rebuilding so that the chain runs once. The rows are held in stages:
// opponent_rows_, batter_rows_, then shown_rows_ with its summary shown_. The exports apply the
// same game ticks.
QStringList tally_titles() {
    QStringList titles;
    for (const TallyColumn& c : tally_columns)
        titles << qs(c.title);
    return titles;
}

// Each column names the member of ResultTally it shows, by a pointer to member. Headings and cells
// both walk tally_columns, so a column added there appears in both in the same place.
void show_tally(QTableWidget* table, int row, const ResultTally& t) {
    for (int c = 0; c < static_cast<int>(tally_columns.size()); ++c)
        table->setItem(
            row, c,
            new QTableWidgetItem(QString::number(t.*tally_columns[static_cast<std::size_t>(c)].value)));
}

// The total has to come last: show_batter writes type t to row t and the total to the row after
// the last type.
QStringList types_and_total() {
    QStringList rows;
    for (std::string_view type : labels::ball)
        rows << qs(type);
    return rows << QStringLiteral("合計");
}

// The order is that of count_situations, and show_batter writes by_situation[s] to row s, so the
// two must stay in step.
QStringList situation_rows() {
    QStringList rows;
    for (const CountSituation& s : count_situations)
        rows << qs(s.title);
    return rows;
}

} // namespace

// Builds the window without loading anything; the data comes in when the dialog is shown.
TForm_scouting::TForm_scouting(ScoutingSources sources, QWidget* parent)
    : QDialog(parent), ComboBox_opponent(new QComboBox(this)), ListBox_batters(new QListWidget(this)),
      ListBox_games(new QListWidget(this)), Label_batter(new QLabel(this)),
      Tabs_scouting(new QTabWidget(this)),
      TableWidget_appearances(
          make_table(this, "TableWidget_appearances",
                     {QStringLiteral("日期"), QStringLiteral("局"), QStringLiteral("投手"),
                      QStringLiteral("結果"), QStringLiteral("球序")},
                     15)),
      TableWidget_types(make_table(this, "TableWidget_types", tally_titles(), 15)),
      TableWidget_counts(make_table(this, "TableWidget_counts", tally_titles(), 15)),
      ComboBox_side(make_side_filter(this, "ComboBox_side")), Map_zone(new ZoneMap(this)),
      Panel_spray(new QWidget(this)),
      TableWidget_in_play(make_table(this, "TableWidget_in_play",
                                     {QStringLiteral("方向"), QStringLiteral("飛行方式"),
                                      QStringLiteral("結果"), QStringLiteral("落點（呎）")},
                                     15)),
      Button_pdf(make_button(this, "Button_pdf", "存 PDF")),
      Button_booklet(make_button(this, "Button_booklet", "對手打線 PDF")),
      Button_csv(make_button(this, "Button_csv", "存 CSV")),
      Button_close(make_button(this, "Button_close", "關閉")),
      SaveDialog_pdf(new SaveDialog(this, "SaveDialog_pdf", QStringLiteral("對手分析"), {},
                                    QStringLiteral("PDF 檔 (*.pdf)"))),
      SaveDialog_csv(new SaveDialog(this, "SaveDialog_csv", QStringLiteral("對手分析"), {},
                                    QStringLiteral("CSV 檔 (*.csv)"))),
      sources_(std::move(sources)) {
    setObjectName(QStringLiteral("Form_scouting"));
    setWindowTitle(QStringLiteral("對手分析"));
    setFont(ming_font(16));
    ComboBox_opponent->setObjectName(QStringLiteral("ComboBox_opponent"));
    ComboBox_opponent->setMinimumWidth(160);
    ListBox_batters->setObjectName(QStringLiteral("ListBox_batters"));
    ListBox_games->setObjectName(QStringLiteral("ListBox_games"));
    Label_batter->setObjectName(QStringLiteral("Label_batter"));
    Tabs_scouting->setObjectName(QStringLiteral("Tabs_scouting"));
    Map_zone->setObjectName(QStringLiteral("Map_zone"));
    Panel_spray->setObjectName(QStringLiteral("Panel_spray"));
    // The rows must exist before they are labelled, because setVerticalHeaderLabels only labels
    // rows the table already has. The extra row is for the total.
    TableWidget_types->setRowCount(static_cast<int>(labels::ball.size()) + 1);
    TableWidget_types->setVerticalHeaderLabels(types_and_total());
    TableWidget_counts->setRowCount(kSituations);
    TableWidget_counts->setVerticalHeaderLabels(situation_rows());
    for (QTableWidget* t : {TableWidget_types, TableWidget_counts}) {
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        t->verticalHeader()->setDefaultSectionSize(22);
    }
    TableWidget_appearances->verticalHeader()->hide();
    TableWidget_appearances->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The pitch sequence is the last column and the longest text, so it takes the width the others
    // leave.
    TableWidget_appearances->horizontalHeader()->setStretchLastSection(true);
    TableWidget_in_play->verticalHeader()->hide();
    TableWidget_in_play->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* map_page = new QWidget(this);
    auto* map_box = new QVBoxLayout(map_page);
    map_box->addWidget(ComboBox_side, 0, Qt::AlignLeft);
    map_box->addWidget(Map_zone, 0, Qt::AlignHCenter);
    map_box->addStretch();
    // The spray chart beside the list of the balls in play.
    Chart_spray = new SprayChart(Panel_spray);
    Chart_spray->setObjectName(QStringLiteral("Chart_spray"));
    auto* spray_box = new QHBoxLayout(Panel_spray);
    Chart_spray->setMinimumSize(340, 340); // smaller than the main chart's, so the list keeps its columns
    spray_box->addWidget(Chart_spray, 3);
    spray_box->addWidget(TableWidget_in_play, 2);
    Tabs_scouting->addTab(TableWidget_appearances, QStringLiteral("打席"));
    Tabs_scouting->addTab(TableWidget_types, QStringLiteral("依球種"));
    Tabs_scouting->addTab(TableWidget_counts, QStringLiteral("依球數狀況"));
    Tabs_scouting->addTab(map_page, QStringLiteral("好球帶分布"));
    Tabs_scouting->addTab(Panel_spray, QStringLiteral("擊球分布"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("對手"), this));
    top->addWidget(ComboBox_opponent);
    top->addSpacing(24);
    top->addWidget(Label_batter, 1);
    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("打者"), this));
    lists->addWidget(ListBox_batters, 3);
    lists->addWidget(new QLabel(QStringLiteral("比賽"), this));
    lists->addWidget(ListBox_games, 2);
    auto* middle = new QHBoxLayout;
    // A layout has no maximum width of its own, so the two lists are put in a widget that can be
    // held to 220 pixels.
    auto* list_column = new QWidget(this);
    list_column->setLayout(lists);
    list_column->setMaximumWidth(220);
    lists->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(list_column);
    middle->addWidget(Tabs_scouting, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Button_pdf, Button_booklet, Button_csv, Button_close})
        buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(buttons);

    // activated comes only from the user's choice. The two list signals below also fire when code
    // changes the lists, which is why opponent_chosen blocks them while it fills them.
    connect(ComboBox_opponent, &QComboBox::activated, this,
            [this] { guarded(this, [this] { opponent_chosen(); }); });
    connect(ListBox_batters, &QListWidget::currentRowChanged, this,
            [this] { guarded(this, [this] { batter_chosen(); }); });
    // A tick goes straight to show_batter, which filters the rows already in batter_rows_ instead
    // of asking the source again.
    connect(ListBox_games, &QListWidget::itemChanged, this,
            [this] { guarded(this, [this] { show_batter(); }); });
    // The side filter concerns the zone map alone, so the tables are not filled again.
    connect(ComboBox_side, &QComboBox::currentIndexChanged, this, &TForm_scouting::show_map);
    on_click(Button_pdf, this, &TForm_scouting::Button_pdfClick);
    on_click(Button_booklet, this, &TForm_scouting::Button_bookletClick);
    on_click(Button_csv, this, &TForm_scouting::Button_csvClick);
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1000, 640);
}

// Built afresh at each showing: games may have entered the library since.
void TForm_scouting::showEvent(QShowEvent* event) {
    guarded(this, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TForm_scouting::FormShow() {
    // The choice is remembered by name, not by index, because new opponents can shift the list: a
    // name at index 1 may be at 2 after an insertion.
    const QString was = ComboBox_opponent->currentText();
    {
        const QSignalBlocker quiet(ComboBox_opponent);
        ComboBox_opponent->clear();
        if (sources_.opponents)
            for (const std::string& name : sources_.opponents())
                ComboBox_opponent->addItem(qs(name));
        // findText gives -1 when the name is gone, or on the first showing when there was none,
        // and max then picks the first opponent. In an empty box nothing becomes current and
        // opponent() is empty.
        ComboBox_opponent->setCurrentIndex(std::max(0, ComboBox_opponent->findText(was)));
    }
    // Called outright, since setting the index from code does not raise activated.
    opponent_chosen();
}

// Empty when there is no opponent, which callers test before they ask the source for rows.
std::string TForm_scouting::opponent() const {
    return ComboBox_opponent->currentText().toStdString();
}

void TForm_scouting::opponent_chosen() {
    // A null batter asks for the plate appearances of all the opponent's batters. With no opponent
    // or no source the rows are empty, and the steps below then clear the lists and tabs.
    opponent_rows_ = sources_.appearances && !opponent().empty()
                         ? sources_.appearances(opponent(), nullptr, false)
                         : std::vector<PlateAppearance>{};
    batters_ = opponent_batters(opponent_rows_);
    {
        // Without the blockers, setting the data, flags and tick of a game item would each raise
        // itemChanged and run show_batter while the lists are half built.
        const QSignalBlocker quiet_games(ListBox_games), quiet_batters(ListBox_batters);
        ListBox_games->clear();
        std::string last;
        int game = 0;
        for (const PlateAppearance& pa : opponent_rows_) {
            // A game is recognised by its id differing from the row before, so the rows of one
            // game must be adjacent: ids a, a, b, b give two items, but a, b, a would give three.
            if (pa.game_id == last)
                continue;
            last = pa.game_id;
            ++game;
            // The number is the game's place in this list, counted through all dates. Passing the
            // list to the constructor adds the item and gives the list ownership.
            auto* item = new QListWidgetItem((pa.date.empty() ? QStringLiteral("（無日期）") : qs(pa.date)) +
                                                 QStringLiteral("　第 %1 場").arg(game),
                                             ListBox_games);
            item->setData(Qt::UserRole, qs(pa.game_id));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // All games start ticked, so choosing an opponent or showing the dialog again discards
            // earlier unticking.
            item->setCheckState(Qt::Checked);
        }
        ListBox_batters->clear();
        for (const OpponentBatter& b : batters_) {
            // A slot of 0 or less has no place in the order to show, so a dash takes the number's
            // place.
            const QString slot = b.slot > 0 ? QStringLiteral("%1. ").arg(b.slot) : QStringLiteral("–  ");
            ListBox_batters->addItem(slot + qs(batter_label(b)) +
                                     QStringLiteral("（%1）").arg(b.appearances));
        }
        // The first batter is chosen in advance so that the tabs have something to show; -1 means
        // no row. The signal is still blocked, and the call after this block does its work once.
        ListBox_batters->setCurrentRow(batters_.empty() ? -1 : 0);
    }
    batter_chosen();
}

void TForm_scouting::batter_chosen() {
    const int row = ListBox_batters->currentRow();
    // Cleared first, so that with no batter chosen the tabs empty instead of keeping the previous
    // batter's rows.
    batter_rows_.clear();
    if (row >= 0 && row < static_cast<int>(batters_.size()) && sources_.appearances) {
        // The list was filled from batters_ in order, so the row is also the index there.
        const OpponentBatter& b = batters_[static_cast<std::size_t>(row)];
        // The batter is asked for by number and name; his slot in the order plays no part, so a
        // change of slot between games does not enter the request.
        const Batter who{b.number, b.name, 0};
        batter_rows_ = sources_.appearances(opponent(), &who, true);
    }
    show_batter();
}

// Takes its own copy of the rows and erases from that, so batter_rows_ stays whole and a game
// ticked again comes back without a new request. With no game ticked the result is empty.
std::vector<PlateAppearance> TForm_scouting::in_chosen_games(std::vector<PlateAppearance> rows) const {
    std::set<std::string> chosen;
    // The game id is kept in the item's UserRole because the visible text, a date and a running
    // number, does not identify a game to the rows.
    for (int i = 0; i < ListBox_games->count(); ++i)
        if (ListBox_games->item(i)->checkState() == Qt::Checked)
            chosen.insert(ListBox_games->item(i)->data(Qt::UserRole).toString().toStdString());
    std::erase_if(rows, [&](const PlateAppearance& pa) { return !chosen.contains(pa.game_id); });
    return rows;
}

void TForm_scouting::show_batter() {
    shown_rows_ = in_chosen_games(batter_rows_);
    // The summary is made from the filtered rows, so the tallies, the map and the balls in play
    // all follow the ticks.
    shown_ = scout_batter(shown_rows_);
    const int row = ListBox_batters->currentRow();
    if (row >= 0 && row < static_cast<int>(batters_.size())) {
        const OpponentBatter& b = batters_[static_cast<std::size_t>(row)];
        // The sides he batted from in the rows shown, leaving out rows where none is recorded. L,
        // L and a blank give the label for L; L and R give the one for S. Unticking games can
        // therefore change the label.
        std::set<char> sides;
        for (const PlateAppearance& pa : shown_rows_)
            if (pa.who.bats)
                sides.insert(pa.who.bats);
        QString text = qs(batter_label(b));
        if (sides.size() == 1)
            text += u' ' + qs(side_label(*sides.begin()));
        else if (sides.size() > 1)
            text += u' ' + qs(side_label('S'));
        Label_batter->setText(
            text + QStringLiteral("：%1 打席，%2 球").arg(shown_rows_.size()).arg(shown_.total.pitches));
    } else {
        Label_batter->setText(QStringLiteral("（比賽庫中沒有這個對手的打者）"));
    }
    TableWidget_appearances->setRowCount(static_cast<int>(shown_rows_.size()));
    for (int r = 0; r < static_cast<int>(shown_rows_.size()); ++r) {
        const PlateAppearance& pa = shown_rows_[static_cast<std::size_t>(r)];
        // The cells follow the headings set in the constructor. The pitch sequence must stay at
        // index 4, which the tooltip below uses.
        const QStringList cells{qs(pa.date), QString::number(pa.inning), qs(pitchers_text(pa)),
                                qs(ending_of(pa)), qs(pitches_text(pa))};
        for (int c = 0; c < cells.size(); ++c)
            TableWidget_appearances->setItem(r, c, new QTableWidgetItem(cells[c]));
        // A long plate appearance is cut short in its cell: the whole of it in the tooltip.
        TableWidget_appearances->item(r, 4)->setToolTip(cells[4]);
    }
    // Every cell is written anew on each pass, zeros included, so nothing of the previous batter
    // is left. The table owns its items and deletes those replaced.
    for (int t = 0; t < static_cast<int>(labels::ball.size()); ++t)
        show_tally(TableWidget_types, t, shown_.by_type[static_cast<std::size_t>(t)]);
    show_tally(TableWidget_types, static_cast<int>(labels::ball.size()), shown_.total);
    for (int s = 0; s < kSituations; ++s)
        show_tally(TableWidget_counts, s, shown_.by_situation[static_cast<std::size_t>(s)]);
    TableWidget_in_play->setRowCount(static_cast<int>(shown_.in_play.size()));
    for (int r = 0; r < static_cast<int>(shown_.in_play.size()); ++r) {
        const BallInPlay& b = shown_.in_play[static_cast<std::size_t>(r)];
        // The three codes become labels through the same groups that define them. A ball without a
        // marked spot gets an empty last cell, since 0, 0 would read as a spot at home plate.
        const QStringList cells{qs(RadioGroup_bp.label(b.direction)), qs(RadioGroup_bf.label(b.trajectory)),
                                qs(RadioGroup_player.label(b.result)),
                                b.spot.set ? QStringLiteral("%1, %2").arg(b.spot.x).arg(b.spot.y)
                                           : QString()};
        for (int c = 0; c < cells.size(); ++c)
            TableWidget_in_play->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The chart is drawn from the same balls as the table beside it, so both follow the game
    // ticks.
    Chart_spray->set_marks(spray_marks(shown_.in_play));
    // show_map reads shown_, so it has to come after the new summary is stored.
    show_map();
    // Emitted last, so that whoever listens finds the tabs already filled.
    emit batterShown();
}

// Kept apart from show_batter so that a change of side redraws the map from the stored summary.
// The filter leaves the tables and the spray chart as they are.
void TForm_scouting::show_map() {
    show_zone(Map_zone, shown_.seen, side_filter_of(ComboBox_side));
}

void TForm_scouting::Button_pdfClick() {
    const int row = ListBox_batters->currentRow();
    // Checked before the save dialog opens, so no file name is asked for when there is no batter
    // to write.
    if (row < 0 || row >= static_cast<int>(batters_.size()))
        return;
    // An empty result ends the export with nothing written. Otherwise the page gets shown_rows_,
    // the same rows the tabs are showing.
    const std::optional<std::string> chosen = SaveDialog_pdf->run();
    if (chosen)
        write_scouting_pdf(with_suffix(*chosen, QStringLiteral("pdf")).toStdString(),
                           {{opponent(), batters_[static_cast<std::size_t>(row)], shown_rows_}});
}

// A page for each batter of the opponent's last game, over the chosen games.
void TForm_scouting::Button_bookletClick() {
    // The lineup is drawn from all the opponent's rows, whatever is ticked; the ticks only limit
    // the rows on each page. A batter with none in the ticked games still gets his page.
    const std::vector<OpponentBatter> lineup = last_game_lineup(opponent_rows_);
    if (lineup.empty())
        return;
    const std::optional<std::string> chosen = SaveDialog_pdf->run();
    if (!chosen)
        return;
    std::vector<ScoutingPage> pages;
    for (const OpponentBatter& b : lineup) {
        // The source is asked once for each batter, so a lineup of nine means nine requests, made
        // only after a file name has been given.
        const Batter who{b.number, b.name, 0};
        pages.push_back({opponent(), b, in_chosen_games(sources_.appearances(opponent(), &who, true))});
    }
    write_scouting_pdf(with_suffix(*chosen, QStringLiteral("pdf")).toStdString(), pages);
}

// Every plate appearance of the opponent's batters in the chosen games, as the command line writes them.
void TForm_scouting::Button_csvClick() {
    if (opponent().empty() || !sources_.appearances)
        return;
    const std::optional<std::string> chosen = SaveDialog_csv->run();
    if (!chosen)
        return;
    // Asked for again with the last argument true, as for a single batter, because opponent_rows_
    // was loaded with false. The null batter takes in the whole team, and the ticks then apply as
    // on screen.
    const std::vector<PlateAppearance> rows =
        in_chosen_games(sources_.appearances(opponent(), nullptr, true));
    write_csv_file(with_suffix(*chosen, QStringLiteral("csv")).toStdString(), scouting_csv(rows));
}

} // namespace pitch
