// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the figures that span games, reached as the scorer does, through the main window's
// menu: 投手工作量, 球季統計, 休息規則…, and the warning when a pitcher who must rest comes in. The rows come
// from a small library kept in memory here, as the season library's queries would give them.
#include "app/forms.h"
#include "entry/Unit_lineup.h"
#include "season/Unit_rest_rules.h"
#include "season/Unit_roster.h"
#include "season/Unit_season.h"
#include "season/Unit_workload.h"
#include "season/rest_settings.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/modal.h"
#include "support/season.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>

using namespace pitch;
using namespace pitch::testing;

namespace {

// What the season library would hold: days, pitches, and each game's opponent.
struct LibraryRows {
    // One entry per pitcher and date, not per game, so two games on one date share a total.
    std::vector<PitcherDay> days;
    std::vector<SeasonPitch> pitches;
    std::map<std::string, std::string> opponent_of; // by game
    std::vector<RosterPlayer> roster;
    // Grows with each call of the pitcher_days source, so a test can tell how often the library
    // was asked.
    int day_queries = 0;

    // The functions handed out hold this object's address, not a copy of its rows. They see rows
    // added later, and the object must stay in place and outlive whoever keeps them.
    SeasonSources sources() {
        SeasonSources s;
        s.pitcher_days = [this](const std::string& up_to) {
            ++day_queries;
            std::vector<PitcherDay> out;
            // ISO dates have a fixed width, so comparing them as text orders them by day. The day
            // asked for is itself included.
            std::copy_if(days.begin(), days.end(), std::back_inserter(out),
                         [&](const PitcherDay& d) { return d.date <= up_to; });
            return out;
        };
        s.pitchers = [this] { return names([](const SeasonPitch& p) { return p.pitcher; }); };
        s.roster = [this] { return roster; };
        // Gives back the reason for a refusal, with the roster untouched, or an empty string once
        // the player is kept. A change is a removal under the old name followed by an append, so a
        // changed player moves to the end.
        s.put_player = [this](const RosterPlayer& p, const std::string& old_name) {
            if (std::string why = roster_problem(p); !why.empty())
                return why;
            // Without an old name the player's own name is used, so adding a name already on the
            // roster replaces that entry.
            const std::string& was = old_name.empty() ? p.name : old_name;
            std::erase_if(roster, [&](const RosterPlayer& k) { return k.name == was; });
            roster.push_back(p);
            return std::string();
        };
        s.opponents = [this] {
            return names([this](const SeasonPitch& p) { return opponent_of[p.game_id]; });
        };
        // An empty pitcher, date or opponent puts no limit on the result, and both end dates are
        // included. With from 2026-05-02 and to 2026-05-31 the small library gives only the
        // pitches of g2.
        s.season_pitches = [this](const std::string& pitcher, const SeasonFilter& f) {
            std::vector<SeasonPitch> out;
            for (const SeasonPitch& p : pitches)
                if ((pitcher.empty() || p.pitcher == pitcher) && (f.from.empty() || p.date >= f.from) &&
                    (f.to.empty() || p.date <= f.to) &&
                    (f.opponent.empty() || opponent_of[p.game_id] == f.opponent))
                    out.push_back(p);
            return out;
        };
        return s;
    }

    // The set drops repeats and sorts by the bytes of the UTF-8 text, which is why 乙 comes before
    // 甲 in the list that seasonWindow reads.
    template <typename F> std::vector<std::string> names(F of) {
        std::set<std::string> seen;
        for (const SeasonPitch& p : pitches)
            seen.insert(of(p));
        return {seen.begin(), seen.end()};
    }

    // A pitch of a game; the day's total grows with it.
    void add(const std::string& game, const std::string& date, const std::string& pitcher,
             std::int32_t batter, int strikes, int balls, char bats, PitchRecord rec) {
        // The strikes and balls given are the count before this pitch. The pitch list and the day
        // totals are both filled here, so the workload and season windows agree on the same games.
        pitches.push_back(season_pitch(game, date, pitcher, batter, strikes, balls, bats, rec));
        auto day = std::find_if(days.begin(), days.end(),
                                [&](const PitcherDay& d) { return d.pitcher == pitcher && d.date == date; });
        if (day == days.end())
            days.push_back({pitcher, date, "U12", 1});
        else
            ++day->pitches;
    }
};

// The first value is the pitch type, the second the location and the third strike or ball. The
// locations 5, 1, 9 and 7 all differ, so a count on the zone map points to one kind of pitch.
const PitchRecord kStrike{1, 5, 1, status::no_swing, 1, 1}, kBall{2, 1, 2, status::no_swing, 1, 1},
    kWhiff{3, 9, 1, status::swing_miss, 1, 1}, kHit{1, 7, 1, status::outfield_hit, 3, 3};

// Two games of 甲 against two opponents, one of 乙.
LibraryRows small_library() {
    // For 甲 this makes six pitches, four of them strikes since the whiff and the hit count as
    // such. Batter 1 appears in both games and counts once in each, so he faces three batters.
    // Three pitches go to each side of the plate, two of them strikes. The figures in seasonWindow
    // and seasonWindowSaves follow from these rows.
    LibraryRows lib;
    lib.opponent_of = {{"g1", "紅隊"}, {"g2", "藍隊"}};
    lib.add("g1", "2026-05-01", "甲", 1, 0, 0, 'L', kStrike);
    lib.add("g1", "2026-05-01", "甲", 1, 1, 0, 'L', kBall);
    lib.add("g1", "2026-05-01", "甲", 1, 1, 1, 'L', kWhiff);
    lib.add("g1", "2026-05-01", "甲", 2, 0, 0, 'R', kHit);
    lib.add("g2", "2026-05-08", "甲", 1, 0, 0, 'R', kBall);
    lib.add("g2", "2026-05-08", "甲", 1, 0, 1, 'R', kStrike);
    lib.add("g2", "2026-05-08", "乙", 2, 0, 0, 'L', kWhiff);
    return lib;
}

// A season of `games` games, generated: two or three of six pitchers a game, each facing batters until
// a strikeout, a walk or a ball in play, with every pitch type, location and count.
LibraryRows generated_library(int games) {
    LibraryRows lib;
    const char* pitchers[] = {"投手甲", "投手乙", "投手丙", "投手丁", "投手戊", "投手己"};
    const char* opponents[] = {"紅隊", "藍隊", "綠隊", "白隊"};
    // A fixed seed gives the same season on each run, so a failure can be repeated. Adding or
    // moving a draw changes all that follows it.
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short cycle, so the draw is taken from
        // the upper half. The result runs from 0 to n - 1.
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int g = 0; g < games; ++g) {
        const std::string game = "game-" + std::to_string(g);
        // Games lie three days apart and the last falls on 2026-12-13. With 36 games the first is
        // 108 days before 2026-12-16, on 2026-08-30.
        const std::string date =
            QDate(2026, 12, 16).addDays(-3 * (games - g)).toString(Qt::ISODate).toStdString();
        lib.opponent_of[game] = opponents[g % 4];
        const int used = 2 + g % 2;
        for (int k = 0, batter = 1; k < used; ++k) {
            // Steps of two keep the pitchers of one game apart: game 0 uses indices 0 and 2, game
            // 1 uses 1, 3 and 5. Even and odd games draw on different halves of the six, and the
            // batter number runs on from one pitcher to the next.
            const std::string pitcher = pitchers[(g + 2 * k) % 6];
            // The bound is drawn again at each check, so a pitcher faces at least 6 batters and at
            // most 13.
            for (int b = 0; b < 6 + next(8); ++b, ++batter) {
                // R is twice as likely as L. The blank is turned into 0 when the pitch is added,
                // for a batter with no side given.
                const char bats = "LRR "[next(4)];
                for (int strikes = 0, balls = 0;;) {
                    // Values in braces are evaluated from left to right, so the draws come in the
                    // same order with each compiler. In a function call that order would be open.
                    PitchRecord r{1 + next(11), 1 + next(9), 1 + next(2), status::no_swing, 1, 1};
                    // Of ten equal draws, 0 and 1 make a strike a swinging miss and 2 and 3 give
                    // it a status from 4 to 14. The rest, and all balls, keep no_swing.
                    const int what = next(10);
                    if (r.gb == gb_code::strike && what < 2)
                        r.player = status::swing_miss;
                    else if (r.gb == gb_code::strike && what < 4)
                        r = {r.ball, r.pos, 1, 4 + next(11), 2 + next(3), 2 + next(3)};
                    lib.add(game, date, pitcher, batter, strikes, balls, bats == ' ' ? 0 : bats, r);
                    // The count moves on only after the pitch was added with the count before it.
                    // A status of 4 or more ends the batter at once, otherwise the third strike or
                    // fourth ball does, so none sees more than six pitches: two strikes and three
                    // balls leave one to decide.
                    if (r.player >= 4 || (r.gb == gb_code::strike && ++strikes == 3) ||
                        (r.gb == gb_code::ball && ++balls == 4))
                        break;
                }
            }
        }
    }
    return lib;
}

// A table cell that was never filled has no item, and reads as empty text here instead of being a
// null pointer to follow.
QString cell(QTableWidget* t, int row, int column) {
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
}

QStringList row_of(QTableWidget* t, int row) {
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c)
        cells << cell(t, row, c);
    return cells;
}

// The main window on a library's rows, shown.
struct Charting {
    // Declared before forms, so it is destroyed after them: the season sources kept in forms point
    // into this member.
    LibraryRows lib;
    Forms forms;
    // Both references lead into forms, so they must stay declared below it.
    GameSession& session = forms.session;
    TForm_M& w = *forms.Form_M;

    // The sources are taken from the member once the rows have been moved in, not from the
    // argument, whose address ends with the constructor. They are in place before the window is
    // shown or a menu item triggered.
    explicit Charting(LibraryRows rows = {}) : lib(std::move(rows)) {
        forms.season_sources = lib.sources();
        w.show();
    }
};

// Opens a window of the 比賽 menu and gives it back.
template <typename W> W* open(TForm_M& w, const char* item, const char* window) {
    // The window is looked up only after its menu item was triggered. Waiting for exposure matters
    // because sizes, visibility and pictures are checked afterwards.
    child<QAction>(w, item)->trigger();
    W* form = child<W>(w, window);
    if (!QTest::qWaitForWindowExposed(form))
        qFatal("%s not shown", window);
    return form;
}

// A picture of a window for the eyes, where PITCH_SHOTS_DIR names a folder.
void keep_shot(QWidget* w, const char* name) {
    // With the variable unset nothing is written, so ordinary runs leave no pictures behind.
    const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + u'/' + QLatin1String(name));
}

} // namespace

// Qt Test runs initTestCase once, then init before each test and before each data row. A function
// ending in _data fills the table for the test of the same name. The tests share no window, only
// the stored settings, which init puts back. Modal dialogs follow one pattern: the steps are
// handed to when_modal first, then the menu item is triggered, and the steps must end by closing
// the dialog so that the trigger returns.
class tst_SeasonWindows : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void workloadWindow();
    void seasonWindow();
    void seasonWindowSaves();
    void restRulesDialog();
    void restRulesDialogRefusesABadTable();
    void gameLevelAmongTheRestRules();
    void ageRuleInTheRestRules_data();
    void ageRuleInTheRestRules();
    void warningAtTheFirstPitch();
    void generatedSeason();
    void rosterWindow();

  private:
    // The folder is deleted with this object, so as a member it lasts through all the tests.
    QTemporaryDir settings_dir_;
};

void tst_SeasonWindows::initTestCase() {
    QVERIFY(settings_dir_.isValid());
    // Must come before the first settings are opened, since setPath does not reach QSettings
    // objects that already exist. Where it applies to the native format, the tests leave the
    // user's own settings alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
}

// Every test starts with the U12 games under the 11-12 table and the others under none.
void tst_SeasonWindows::init() {
    // Rules, levels and an age day stored by an earlier test are overwritten here, so the tests
    // may run in any order or alone.
    RestSettings s;
    s.levels = {{"U12", "pitchsmart-11-12"}};
    store_rest_settings(s);
}

void tst_SeasonWindows::workloadWindow() {
    // The 11-12 table asks no rest up to 20 pitches, 1 day up to 35, 2 up to 50, 3 up to 65 and 4
    // up to 85. So 70 pitches on 12-14 rest from 12-15 to 12-18 and allow 12-19, and 30 on 12-10
    // allow 12-12. 林 has no level and falls to no table: 99 pitches, no rest.
    LibraryRows lib;
    lib.days = {{"陳大同", "2026-12-14", "U12", 70},
                {"王", "2026-12-10", "U12", 30},
                {"林", "2026-12-15", "", 99},
                {"後來", "2026-12-20", "U12", 10}};
    Charting c(lib);
    TForm_M& w = c.w;
    auto* form = open<TForm_workload>(w, "N_workload", "Form_workload");
    auto* date = child<QDateEdit>(*form, "DateEdit_day");
    QCOMPARE(date->date(), QDate::currentDate());
    date->setDate(QDate(2026, 12, 16));
    auto* table = child<QTableWidget>(*form, "TableWidget_workload");
    QCOMPARE(table->horizontalHeaderItem(5)->text(), "當日可否出賽");
    // 後來 pitched on 12-20, after the chosen day, and stays out until the date reaches it below.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(row_of(table, 0),
             (QStringList{"林", "2026-12-15", "99", "0", "2026-12-16", "可", "99", "1", ""})); // level none
    QCOMPARE(row_of(table, 1),
             (QStringList{"王", "2026-12-10", "30", "1", "2026-12-12", "可", "30", "1", ""}));
    QCOMPARE(row_of(table, 2), (QStringList{"陳大同", "2026-12-14", "70", "4", "2026-12-19", "不可", "70",
                                            "1", "2026-12-14 投 70 球後的休息"}));
    // Only the row that says 不可 is red; a row whose rest is over keeps another colour.
    const QColor red(0xc0, 0, 0);
    QCOMPARE(table->item(2, 0)->foreground().color(), red);
    QVERIFY(table->item(1, 0)->foreground().color() != red);
    date->setDate(QDate(2026, 12, 19)); // the table follows the date
    // The first day after the four days of rest: the answer turns exactly here.
    QCOMPARE(cell(table, 2, 5), "可");
    date->setDate(QDate(2026, 12, 20));
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(form->isVisible() && !form->isModal()); // beside the entry, which goes on
}

void tst_SeasonWindows::seasonWindow() {
    Charting c(small_library());
    TForm_M& w = c.w;
    auto* form = open<TForm_season>(w, "N_season", "Form_season");
    auto* list = child<QListWidget>(*form, "ListBox_pitchers");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), "乙");
    // Row 1 is 甲, and the labels, tables, chart and map below follow this choice.
    list->setCurrentRow(1);
    QCOMPARE(child<QLabel>(*form, "Label_games")->text(), "2");
    // Strikes and balls must add up to the total, and 4 of 6 gives the 66.7% below.
    QCOMPARE(child<QLabel>(*form, "Label_pitches")->text(), "6（好球 4，壞球 2）");
    QCOMPARE(child<QLabel>(*form, "Label_strike_rate")->text(), "66.7%");
    QCOMPARE(child<QLabel>(*form, "Label_first_pitch")->text(), "2/3");
    QCOMPARE(child<QLabel>(*form, "Label_batters")->text(), "3");
    QCOMPARE(child<QLabel>(*form, "Label_whiffs")->text(), "1");
    QCOMPARE(child<QLabel>(*form, "Label_hits")->text(), "1");
    QCOMPARE(child<QLabel>(*form, "Label_vs_left")->text(), "3 球 好球率 66.7%");
    QCOMPARE(child<QLabel>(*form, "Label_vs_right")->text(), "3 球 好球率 66.7%");
    auto* mix = child<QTableWidget>(*form, "TableWidget_mix");
    QCOMPARE(mix->horizontalHeaderItem(0)->text(), "第一球");
    // A pitch type stands one row above its number, so type 2 is in row 1. Row 11, below the
    // eleven types, holds the column's total, and the shares are taken of that total.
    QCOMPARE(cell(mix, 0, 0), "2（66.7%）"); // two fastballs of three first pitches
    QCOMPARE(cell(mix, 1, 0), "1（33.3%）");
    QCOMPARE(cell(mix, 11, 0), "3");
    QCOMPARE(cell(mix, 1, 1), "1（100.0%）"); // ahead 1-0: the curve
    QCOMPARE(cell(mix, 2, 3), "1（100.0%）"); // even 1-1: the slider
    QCOMPARE(cell(mix, 0, 2), "1（100.0%）"); // behind 0-1
    // A column without pitches shows a plain 0 as its total.
    QCOMPARE(cell(mix, 11, 4), "0");
    // His line in each game and over both, in the other tab.
    auto* lines = child<QTableWidget>(*form, "TableWidget_lines");
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(row_of(lines, 0).join(u' '),
             QStringLiteral("2026-05-01 4 75.0% 0.0 2 0 0 0 0 0 1 2 0 1 0/2（0.0%）"));
    QCOMPARE(row_of(lines, 1).join(u' '),
             QStringLiteral("2026-05-08 2 50.0% 0.0 1 0 0 0 0 0 0 0 0 0 0/0（-）"));
    // The strike rate of the sum comes from all the pitches, 4 of 6, and is not the mean of 75.0%
    // and 50.0%, which would be 62.5%.
    QCOMPARE(row_of(lines, 2).join(u' '), QStringLiteral("合計 6 66.7% 0.0 3 0 0 0 0 0 1 2 0 1 0/2（0.0%）"));
    child<QTabWidget>(*form, "Tabs_season")->setCurrentWidget(lines);
    keep_shot(form, "season-lines.png");
    // The same games as two lines: his pitches, and his strike rate.
    auto* trend = child<QChartView>(*form, "ChartView_games");
    // The points count games from 0, in order of date: 4 pitches and 75% in the first, 2 and 50%
    // in the second. The comparison also fixes the order of the two lines.
    QList<QList<QPointF>> series;
    for (QAbstractSeries* s : trend->chart()->series())
        series << qobject_cast<QLineSeries*>(s)->points();
    QCOMPARE(series, (QList<QList<QPointF>>{{{0, 4}, {1, 2}}, {{0, 75}, {1, 50}}}));
    child<QTabWidget>(*form, "Tabs_season")->setCurrentWidget(trend);
    keep_shot(form, "season-trend.png");
    child<QTabWidget>(*form, "Tabs_season")->setCurrentIndex(0);

    auto* side = child<QComboBox>(*form, "ComboBox_side");
    auto* map = form->findChild<ZoneMap*>();
    // Location 5 was hit by one strike in each game, the first to a left-handed batter and the
    // second to a right-handed one, so the filter below leaves one. The hit at location 7 was to a
    // right-handed batter and drops out.
    QCOMPARE(map->count(5), 2);
    side->setCurrentIndex(1); // 對左打
    QCOMPARE(map->count(5), 1);
    QCOMPARE(map->count(7), 0);
    QCOMPARE(child<QLabel>(*form, "Label_map")->text(), "甲（對左打）");
    side->setCurrentIndex(0);

    auto* opponent = child<QComboBox>(*form, "ComboBox_opponent");
    QCOMPARE(opponent->itemText(0), "全部");
    QCOMPARE(opponent->count(), 3);
    opponent->setCurrentIndex(opponent->findText("藍隊"));
    // QComboBox sends activated only when a user chooses, not from setCurrentIndex, so without
    // this line the filter would not be told.
    emit opponent->activated(opponent->currentIndex()); // as a choice with the mouse does
    QCOMPARE(child<QLabel>(*form, "Label_games")->text(), "1");
    QCOMPARE(child<QLabel>(*form, "Label_pitches")->text(), "2（好球 1，壞球 1）");
    // Back to all opponents, so that the date checks below are not narrowed by this filter as
    // well.
    opponent->setCurrentIndex(0);
    emit opponent->activated(0);

    auto* all_dates = child<QCheckBox>(*form, "CheckBox_all_dates");
    QVERIFY(all_dates->isChecked());
    auto* from = child<QDateEdit>(*form, "DateEdit_from");
    auto* to = child<QDateEdit>(*form, "DateEdit_to");
    QVERIFY(!from->isEnabled());
    all_dates->click();
    QVERIFY(from->isEnabled());
    // The window recounts on each change of a date, with no button to press. The second range ends
    // the day before 5-08 and starts after 5-01, so it holds no game and the rate is a dash, not a
    // division by zero.
    from->setDate(QDate(2026, 5, 2));
    to->setDate(QDate(2026, 5, 31));
    QCOMPARE(child<QLabel>(*form, "Label_games")->text(), "1"); // 5-08 alone
    to->setDate(QDate(2026, 5, 7));
    QCOMPARE(child<QLabel>(*form, "Label_games")->text(), "0");
    QCOMPARE(child<QLabel>(*form, "Label_strike_rate")->text(), "-");
    QCOMPARE(list->currentItem()->text(), "甲"); // the choice of pitcher stays
}

void tst_SeasonWindows::seasonWindowSaves() {
    Charting c(small_library());
    TForm_M& w = c.w;
    auto* form = open<TForm_season>(w, "N_season", "Form_season");
    QTemporaryDir dir;
    // The answer has to be ready before the click, because the click does not return while the
    // save dialog is open. The name is given without an ending, and the window must add .csv, or
    // .png for the map below.
    answer_save_dialog(dir.filePath("season"));
    click(child<QPushButton>(*form, "Button_save"));
    QFile csv(dir.filePath("season.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file starts with the three bytes of the UTF-8 mark, which are skipped before the text is
    // split into lines.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF投手,投球方式,場數,球數,好球,壞球,好球率,"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    QCOMPARE(lines.size(), 4); // header, 乙, 甲, and nothing after the last line end
    // 乙 threw a single pitch, to a left-handed batter, so the other side shows 0 pitches and a
    // dash for the rate.
    QVERIFY2(lines[1].startsWith("乙,右投,1,1,1,0,100.0%,1,1,1,1,0,1,100.0%,0,-,"), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("甲,右投,2,6,4,2,66.7%,2,3,3,1,1,3,66.7%,3,66.7%,"), qPrintable(lines[2]));

    answer_save_dialog(dir.filePath("map"));
    click(child<QPushButton>(*form, "Button_save_map"));
    const QImage picture(dir.filePath("map.png"));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), child<QWidget>(*form, "Panel_map")->size() * picture.devicePixelRatio());
}

void tst_SeasonWindows::restRulesDialog() {
    Charting c;
    TForm_M& w = c.w;
    // Runs while the trigger below is still waiting on the open dialog. Pressing Button_ok at the
    // end lets it return, and only then are the stored settings read.
    when_modal<TForm_rest_rules>([](TForm_rest_rules* d) {
        auto* list = child<QListWidget>(*d, "ListBox_rules");
        list->setCurrentRow(2); // a built-in table shows its text
        QCOMPARE(child<QLineEdit>(*d, "Edit_rules_name")->text(), "pitchsmart-11-12");
        QCOMPARE(child<QLineEdit>(*d, "Edit_rules_text")->text(),
                 "max 85; consecutive 3; 20:0 35:1 50:2 65:3 85:4");
        // Saving under a name that no table has adds a new one at the end of the list. It is saved
        // before the level is set, so that its name can be chosen for U10.
        child<QLineEdit>(*d, "Edit_rules_name")->setText("俱樂部");
        child<QLineEdit>(*d, "Edit_rules_text")->setText("max 60; 25:0 40:1 60:3");
        click(child<QPushButton>(*d, "Button_save_rules"));
        QCOMPARE(list->item(list->count() - 1)->text(), "俱樂部");
        child<QLineEdit>(*d, "Edit_level")->setText("U10");
        child<QComboBox>(*d, "ComboBox_level_rules")->setCurrentText("俱樂部");
        click(child<QPushButton>(*d, "Button_set_level"));
        auto* levels = child<QTableWidget>(*d, "TableWidget_levels");
        // U12 comes from init, and the new level is placed after it.
        QCOMPARE(levels->rowCount(), 2);
        QCOMPARE(row_of(levels, 1), (QStringList{"U10", "俱樂部"}));
        auto* fallback = child<QComboBox>(*d, "ComboBox_fallback");
        fallback->setCurrentText("pitchsmart-9-10");
        emit fallback->activated(fallback->currentIndex());
        click(child<QPushButton>(*d, "Button_ok"));
    });
    child<QAction>(w, "N_rest_rules")->trigger();
    RestSettings expected;
    // The text reads as at most 60 pitches in a day, then pairs of a pitch limit and days of rest:
    // up to 25 none, up to 40 one, up to 60 three.
    expected.own = {{"俱樂部", 60, {{25, 0}, {40, 1}, {60, 3}}}};
    expected.levels = {{"U12", "pitchsmart-11-12"}, {"U10", "俱樂部"}};
    expected.fallback = "pitchsmart-9-10";
    QCOMPARE(stored_rest_settings(), expected);

    // Removing the table takes the levels that followed it back to the other levels' table.
    when_modal<TForm_rest_rules>([](TForm_rest_rules* d) {
        auto* list = child<QListWidget>(*d, "ListBox_rules");
        list->setCurrentRow(list->count() - 1);
        click(child<QPushButton>(*d, "Button_remove_rules"));
        QCOMPARE(list->count(), static_cast<int>(builtin_rules().size()));
        click(child<QPushButton>(*d, "Button_ok"));
    });
    child<QAction>(w, "N_rest_rules")->trigger();
    // Only the removed table and U10, the level that used it, go. U12 and the fallback chosen in
    // the first dialog must survive the second.
    expected.own.clear();
    expected.levels.pop_back();
    QCOMPARE(stored_rest_settings(), expected);
}

void tst_SeasonWindows::restRulesDialogRefusesABadTable() {
    Charting c;
    TForm_M& w = c.w;
    // Shared by the test and the steps run inside the dialog, so the text of the message box can
    // still be read after the dialog has closed.
    auto seen = std::make_shared<SeenBox>();
    when_modal<TForm_rest_rules>([seen](TForm_rest_rules* d) {
        child<QLineEdit>(*d, "Edit_rules_name")->setText("俱樂部");
        // The limits fall from 40 to 25, which the dialog must refuse: a table is read in rising
        // order of pitches.
        child<QLineEdit>(*d, "Edit_rules_text")->setText("max 60; 40:1 25:0");
        answer_message_box(QMessageBox::Ok, seen);
        click(child<QPushButton>(*d, "Button_save_rules"));
        // A built-in table stays.
        child<QLineEdit>(*d, "Edit_rules_name")->setText("none");
        // The second box answers the attempt to remove a built-in table. It too must be prepared
        // before the click that brings it up.
        answer_message_box(QMessageBox::Ok);
        click(child<QPushButton>(*d, "Button_remove_rules"));
        // The same count covers both steps: the refused table was not added and the built-in one
        // not removed.
        QCOMPARE(child<QListWidget>(*d, "ListBox_rules")->count(), static_cast<int>(builtin_rules().size()));
        click(child<QPushButton>(*d, "Button_ok"));
    });
    child<QAction>(w, "N_rest_rules")->trigger();
    QVERIFY(seen->shown);
    QVERIFY2(seen->text.contains("由小到大"), qPrintable(seen->text));
    QVERIFY(stored_rest_settings().own.empty());
}

void tst_SeasonWindows::ageRuleInTheRestRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("stored"); // what the setting holds after 確定 (or 取消 where refused)
    // The game's own day is stored as an empty setting, and blanks around a typed day are dropped.
    // 29 February is refused, as most years do not have it. A refused row keeps 04-30, the day
    // that the test stores first.
    QTest::newRow("the game's day") << "比賽當天" << true << "";
    QTest::newRow("a league's day") << "08-31" << true << "08-31";
    QTest::newRow("a day typed") << " 12-15 " << true << "12-15";
    QTest::newRow("29 February") << "02-29" << false << "04-30";
    QTest::newRow("another way of writing") << "8/31" << false << "04-30";
}

// The day a boy's age is taken on, in 休息規則…: the stored day shown, a chosen or typed one kept, one
// that does not read refused with its reason until corrected.
void tst_SeasonWindows::ageRuleInTheRestRules() {
    QFETCH(QString, typed);
    QFETCH(bool, reads);
    QFETCH(QString, stored);
    RestSettings s = stored_rest_settings();
    // Stored before the dialog opens and different from each accepted row, so a setting left
    // unchanged cannot pass for a saved one.
    s.age_on = "04-30";
    store_rest_settings(s);
    Charting c;
    when_modal<TForm_rest_rules>([=](TForm_rest_rules* d) {
        auto* age = child<QComboBox>(*d, "ComboBox_age_on");
        QCOMPARE(age->currentText(), "04-30");
        age->setEditText(typed);
        auto* ok = child<QPushButton>(*d, "Button_ok");
        QCOMPARE(ok->isEnabled(), reads);
        QCOMPARE(child<QLabel>(*d, "Label_age_on_problem")->text().isEmpty(), reads);
        if (!reads || typed == "比賽當天")
            keep_shot(d, reads ? "rest-rules-age.png" : "rest-rules-age-refused.png");
        // A day that does not read disables Button_ok, so Cancel is the way to close the dialog
        // here; without it the trigger would not return.
        click(reads ? ok : child<QPushButton>(*d, "Button_cancel"));
    });
    child<QAction>(c.w, "N_rest_rules")->trigger();
    QCOMPARE(qs(stored_rest_settings().age_on), stored);
}

// 比賽資料 offers the levels the rest rules name; one typed that none of them is (a case or a dash off)
// is kept as typed and said in amber, so the scorer sees that the other levels' table counts it.
void tst_SeasonWindows::gameLevelAmongTheRestRules() {
    RestSettings s;
    s.levels = {{"U12", "pitchsmart-11-12"}, {"14U", "pitchsmart-13-14"}};
    store_rest_settings(s);
    Charting c;
    TForm_M& w = c.w;
    when_modal<TForm_game_info>([](TForm_game_info* d) {
        auto* level = child<QComboBox>(*d, "ComboBox_level");
        auto* unmatched = child<QLabel>(*d, "Label_level_unmatched");
        QCOMPARE(level->count(), 2);
        QCOMPARE(level->itemText(1), "14U");
        QVERIFY(!unmatched->isVisibleTo(d)); // no level yet
        level->setCurrentIndex(1);
        QCOMPARE(level->currentText(), "14U");
        QVERIFY(!unmatched->isVisibleTo(d));
        // Each differs from a named level by case, a dash, the order of its parts or a trailing
        // blank, so the match has to be exact.
        for (const char* typed : {"u14", "U-14", "14U "}) {
            level->setEditText(QString::fromUtf8(typed));
            // isVisibleTo asks whether the label would show with its dialog, so the answer does
            // not depend on the dialog being on screen yet.
            QVERIFY2(unmatched->isVisibleTo(d), typed);
            QCOMPARE(unmatched->text(), "沒有對應的休息規則");
            QVERIFY(child<QPushButton>(*d, "Button_ok")->isEnabled()); // said, never refused
        }
        level->setEditText("U-14");
        keep_shot(d, "game-info-level.png");
        click(child<QPushButton>(*d, "Button_ok"));
    });
    child<QAction>(w, "N_game_info")->trigger();
    QCOMPARE(w.log().info.level, "U-14");
}

// The game has no date: it is charted today, so the days are set around today.
void tst_SeasonWindows::warningAtTheFirstPitch() {
    const QDate today = QDate::currentDate();
    LibraryRows lib;
    // Yesterday's 80 pitches fall under the 85 limit and ask four days of rest, today to today +
    // 3. The message names that last day of rest. The 80 pitches of 王 nine days ago were rested
    // off four days ago.
    lib.days = {{"陳大同", today.addDays(-1).toString(Qt::ISODate).toStdString(), "U12", 80},
                {"王", today.addDays(-9).toString(Qt::ISODate).toStdString(), "U12", 80}};
    Charting c;
    TForm_M& w = c.w;
    auto* status = child<QLabel>(w, "Label_rest_warning");
    auto* panel = child<QLabel>(*child<QWidget>(w, "Panel_pitcher"), "Label_rest");
    const Choice strike{}, ball{0, 0, 1};
    child<QLineEdit>(w, "Edit1_name")->setText("陳大同");
    pitch_it(w, ball);
    QCOMPARE(status->text(), QString()); // no check given: nothing is asked
    click(child<QPushButton>(w, "Button_change"));

    // The check asks the local lib, not the copy inside c, so the queries are counted in
    // lib.day_queries. As lib is declared before c it outlives the window. The second argument of
    // the check is ignored.
    w.set_rest_check(rest_check([days = lib.sources().pitcher_days](
                                    const std::string& up_to, const std::string&) { return days(up_to); }));
    child<QLineEdit>(w, "Edit1_name")->setText("陳大同");
    QCOMPARE(status->text(), QString()); // a name typed is not a pitcher on the mound yet
    // Taken after the name was typed, so the count further down covers the three pitches alone.
    const int asked = lib.day_queries;
    pitch_it(w, ball);
    const QString expected = "陳大同 需休息至 " + today.addDays(3).toString(Qt::ISODate);
    QCOMPARE(status->text(), expected);
    QCOMPARE(panel->text(), "需休息至 " + today.addDays(3).toString(Qt::ISODate));
    QVERIFY(panel->isVisible());
    // The warning in the panel must find room in the layout without pushing the window larger.
    QCOMPARE(w.size(), w.minimumSize()); // the window keeps its size
    keep_shot(&w, "main-warning.png");
    pitch_it(w, strike);
    pitch_it(w, ball);
    QCOMPARE(lib.day_queries, asked + 1);                     // asked when he came in, not at every pitch
    QVERIFY(child<QPushButton>(w, "Button_ok")->isEnabled()); // pointed out, never blocked

    // The warning belongs to the pitcher on the mound, so it goes as soon as he is taken out,
    // before another name is typed.
    click(child<QPushButton>(w, "Button_change"));
    QCOMPARE(status->text(), QString());
    QVERIFY(!panel->isVisible());
    child<QLineEdit>(w, "Edit1_name")->setText("王");
    pitch_it(w, strike);
    QCOMPARE(status->text(), QString()); // rested enough
    // Undo back to 陳大同 on the mound shows his warning again.
    child<QAction>(w, "N_undo")->trigger();
    // The first undo takes back the pitch of 王, the second the change of pitcher.
    child<QAction>(w, "N_undo")->trigger();
    QCOMPARE(status->text(), expected);
}

// A few dozen generated games through both windows at the size they open with, on a 1366×768 screen.
void tst_SeasonWindows::generatedSeason() {
    Charting c(generated_library(36));
    TForm_M& w = c.w;
    LibraryRows& lib = c.lib;
    auto* workload = open<TForm_workload>(w, "N_workload", "Form_workload");
    child<QDateEdit>(*workload, "DateEdit_day")->setDate(QDate(2026, 12, 14)); // the day after the last game
    auto* table = child<QTableWidget>(*workload, "TableWidget_workload");
    // All six pitchers appear, because even games use three of them in turn and odd games the
    // other three.
    QCOMPARE(table->rowCount(), 6);
    QVERIFY(workload->width() <= 1366 && workload->height() <= 768 - 72);
    keep_shot(workload, "workload.png");

    auto* season = open<TForm_season>(w, "N_season", "Form_season");
    QCOMPARE(child<QListWidget>(*season, "ListBox_pitchers")->count(), 6);
    // Counted from the rows themselves, as a figure independent of the window's own sum. A set is
    // needed because a game has many pitches.
    std::set<std::string> games;
    for (const SeasonPitch& p : lib.pitches)
        if (p.pitcher == "投手乙")
            games.insert(p.game_id);
    auto* list = child<QListWidget>(*season, "ListBox_pitchers");
    // constFirst needs a match; the count of 6 checked above shows that each of the pitchers is
    // listed.
    list->setCurrentItem(list->findItems("投手乙", Qt::MatchExactly).constFirst());
    QCOMPARE(child<QLabel>(*season, "Label_games")->text(), QString::number(games.size()));
    QVERIFY(season->width() <= 1366 && season->height() <= 768 - 72);
    // Nothing in the window is squeezed below the size it asks for.
    for (const QWidget* c : season->findChildren<QWidget*>())
        if (c->isVisible() && c->layout() == nullptr)
            QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
    keep_shot(season, "season.png");
}

// 球員名單… from the menu: a player added, a bad birth date refused with why, a number changed.
void tst_SeasonWindows::rosterWindow() {
    Charting c;
    TForm_M& w = c.w;
    // The checks sit inside the steps for the dialog, so if it never opened they would not run at
    // all; this flag makes that a failure.
    bool seen = false;
    when_modal<TForm_roster>([&seen](TForm_roster* d) {
        seen = true;
        auto* table = child<QTableWidget>(*d, "TableWidget_roster");
        child<QLineEdit>(*d, "Edit_name")->setText("陳大同");
        child<QLineEdit>(*d, "Edit_number")->setText("7");
        child<QComboBox>(*d, "ComboBox_throws")->setCurrentIndex(1);
        // The form reads well but the day is not in the calendar, so the refusal must come from
        // the date itself. The reason names the field, and no row is added.
        child<QLineEdit>(*d, "Edit_birth_date")->setText("2014-02-30");
        click(child<QPushButton>(*d, "Button_add"));
        QVERIFY(child<QLabel>(*d, "Label_reason")->text().contains("生日"));
        QCOMPARE(table->rowCount(), 0);
        // Only the date is typed again: the row checked below shows that a refusal leaves the
        // other fields filled.
        child<QLineEdit>(*d, "Edit_birth_date")->setText("2014-02-28");
        click(child<QPushButton>(*d, "Button_add"));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(row_of(table, 0), (QStringList{"陳大同", "7", "右投", "2014-02-28", ""}));
        // Selecting the row picks the player whom Button_change will alter; only the number is
        // typed anew.
        table->selectRow(0);
        child<QLineEdit>(*d, "Edit_number")->setText("17");
        click(child<QPushButton>(*d, "Button_change"));
        QCOMPARE(cell(table, 0, 1), "17");
        keep_shot(d, "roster.png");
        d->accept();
    });
    child<QAction>(w, "N_roster")->trigger();
    QVERIFY(seen);
    // The changes went through put_player into this library. One entry with number 17 shows that
    // the change replaced the player and did not add a second, and the throwing side shown as 右投
    // is kept as R.
    QCOMPARE(c.lib.roster, (std::vector<RosterPlayer>{{"陳大同", "17", "R", "2014-02-28", false}}));
}

// These tests open real windows and so need the full application object, which this macro creates
// before running them.
QTEST_MAIN(tst_SeasonWindows)
#include "tst_season_windows.moc"
