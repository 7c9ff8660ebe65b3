// SPDX-License-Identifier: GPL-3.0-or-later
// The rest rules, the workload on a date, the warning for a pitcher who must still rest, and a
// pitcher's totals over many games: window-free, from rows built here.
#include "season/rest_rules.h"
#include "season/rest_watch.h"
#include "season/season_totals.h"
#include "season/workload.h"
#include "support/season.h"

#include <QTest>

using namespace pitch;

namespace {

// The library's strings hold UTF-8, which fromStdString reads, so a Chinese name in a failed
// comparison is printed legibly.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Days written "name date pitches level; ...", the level optional.
std::vector<PitcherDay> days_of(const QString& text) {
    // An empty text gives no days. Names are written without spaces, because the space separates
    // the fields, and a day needs at least its first three fields: they are indexed without a
    // check.
    std::vector<PitcherDay> days;
    for (const QString& day : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = day.split(u' ', Qt::SkipEmptyParts);
        // The text puts pitches before the level, while the struct takes the level before the
        // pitches: "甲 2026-04-01 80 U12" becomes {"甲", "2026-04-01", "U12", 80}. A day without a
        // level gets an empty one, for which club_choice gives its fallback table.
        days.push_back(
            {f[0].toStdString(), f[1].toStdString(), f.size() > 3 ? f[3].toStdString() : "", f[2].toInt()});
    }
    return days;
}

// Rows written as the days are: "name last_date pitches rest eligible_on yes|no; ...".
QString rows_text(const std::vector<WorkloadRow>& rows) {
    QStringList out;
    // The two-argument arg calls fill both their places in one pass, and each arg takes the
    // lowest-numbered places still open, so the order of the calls must follow the order %1 to %6.
    for (const WorkloadRow& r : rows)
        out << QString("%1 %2 %3 %4 %5 %6")
                   .arg(q(r.pitcher), q(r.last_date))
                   .arg(r.last_day_pitches)
                   .arg(r.rest_days)
                   .arg(q(r.eligible_on), r.may_pitch ? "yes" : "no");
    return out.join("; ");
}

// U12 games by the 11-12 table, U18 by the 17-18 one, every other level by 9-10.
RulesChoice club_choice() {
    // By the edges in bandEdges_data the 9-10 and 11-12 tables owe the same rest at the same
    // counts and differ in their daily maximum. In rest days, then, a U12 day and a day without a
    // level agree, and a U18 day is the one that shows which table was picked.
    RestSettings s;
    s.levels = {{"U12", "pitchsmart-11-12"}, {"U18", "pitchsmart-17-18"}};
    s.fallback = "pitchsmart-9-10";
    return RulesChoice(s);
}

// The count is given strikes first, so 1, 0 is one strike and no ball. A bats of 0 stands for an
// unknown side. All rows carry the same date, so the game name alone tells two games apart.
SeasonPitch row(const char* game, const char* pitcher, std::int32_t batter, int strikes, int balls, char bats,
                PitchRecord rec) {
    return testing::season_pitch(game, "2026-05-01", pitcher, batter, strikes, balls, bats, rec);
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a partner ending in _data runs once for
// each row the partner adds, and QFETCH reads the row's columns by name and type, so both must
// match the addColumn calls. The tests share no state: each builds its own tables, days and rows.
class tst_RestRules : public QObject {
    Q_OBJECT
  private slots:
    void bandEdges_data();
    void bandEdges();
    void ownTableText_data();
    void ownTableText();
    void rulesByName();
    void choiceByLevel();
    void workloadOnADate_data();
    void workloadOnADate();
    void eligibleOnAcrossTheCalendar_data();
    void eligibleOnAcrossTheCalendar();
    void workloadCsv();
    void everyBuiltinTable_data();
    void everyBuiltinTable();
    void secondGameAllowed_data();
    void secondGameAllowed();
    void ageBand_data();
    void ageBand();
    void restWarning_data();
    void restWarning();
    void seasonTotals();
    void seasonCsv();
    void restAskedAgainOnlyWhenItMayDiffer_data();
    void restAskedAgainOnlyWhenItMayDiffer();
    void restNotAskedBeforeTheFirstPitchNorAfterAFailure();
};

// Each table's published bands: pitches:days at both ends of every band and above the maximum.
void tst_RestRules::bandEdges_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("daily_max");
    QTest::addColumn<QString>("edges");
    // The last band goes on above the daily maximum: 51 and 90 pitches still owe the 2 days of 36
    // to 50. The maximum doesn't cap or refuse a count here.
    QTest::newRow("7-8") << "pitchsmart-7-8" << 50 << "1:0 20:0 21:1 35:1 36:2 50:2 51:2 90:2";
    QTest::newRow("9-10") << "pitchsmart-9-10" << 75
                          << "1:0 20:0 21:1 35:1 36:2 50:2 51:3 65:3 66:4 75:4 76:4";
    QTest::newRow("11-12") << "pitchsmart-11-12" << 85 << "20:0 21:1 35:1 36:2 50:2 51:3 65:3 66:4 85:4 86:4";
    QTest::newRow("13-14") << "pitchsmart-13-14" << 95 << "20:0 21:1 35:1 36:2 50:2 51:3 65:3 66:4 95:4 96:4";
    QTest::newRow("15-16") << "pitchsmart-15-16" << 95 << "30:0 31:1 45:1 46:2 60:2 61:3 75:3 76:4 95:4 96:4";
    QTest::newRow("17-18") << "pitchsmart-17-18" << 105
                           << "30:0 31:1 45:1 46:2 60:2 61:3 80:3 81:4 105:4 106:4";
    QTest::newRow("19-22") << "pitchsmart-19-22" << 120
                           << "30:0 31:1 45:1 46:2 60:2 61:3 80:3 81:4 105:4 106:5 120:5 121:5";
    // This table has no bands and a maximum of 0, which means no maximum, so any of these counts
    // owes 0 days.
    QTest::newRow("none") << "none" << 0 << "1:0 120:0 999:0";
}

void tst_RestRules::bandEdges() {
    QFETCH(QString, table);
    QFETCH(int, daily_max);
    QFETCH(QString, edges);
    const RulesLookup found = rules_by_name(table.toStdString());
    // A failed QVERIFY2 returns from the slot, so the table is not dereferenced below when the
    // name was not found.
    QVERIFY2(found.rules, found.error.c_str());
    QCOMPARE(found.rules->daily_max, daily_max);
    for (const QString& edge : edges.split(u' ')) {
        // "21:1" splits into 21 pitches and 1 day.
        const int pitches = edge.section(u':', 0, 0).toInt(), days = edge.section(u':', 1, 1).toInt();
        // One row holds many edges, so the failure message names the pitch count; comparing the
        // days alone would not tell which edge broke.
        if (rest_days(*found.rules, pitches) != days)
            QFAIL(qPrintable(QString("%1 pitches: %2 days, not %3")
                                 .arg(pitches)
                                 .arg(rest_days(*found.rules, pitches))
                                 .arg(days)));
    }
}

// An empty written column marks a text that must be refused, and problem is then a piece of the
// message. For an accepted text problem stays unused.
void tst_RestRules::ownTableText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // the table's text as stored; empty when refused
    QTest::addColumn<QString>("problem"); // a piece of the refusal
    QTest::newRow("max and bands") << "俱樂部"
                                   << "max 85; 20:0 35:1 50:2 65:3 85:4"
                                   << "max 85; 20:0 35:1 50:2 65:3 85:4"
                                   << "";
    QTest::newRow("no maximum") << "x"
                                << "40:0 80:2"
                                << "40:0 80:2"
                                << "";
    // A maximum of 0 is accepted but left out of the stored text, and extra spaces are dropped, so
    // differently typed texts for one table are stored alike.
    QTest::newRow("max 0 is none, spaces anywhere") << "x"
                                                    << "  max 0 ;  40:0   80:2 "
                                                    << "40:0 80:2"
                                                    << "";
    // The stored order is max, consecutive, second_game_if_rest, then the bands. Here
    // second_game_if_rest 0 must be kept: 0 is a real condition for it, not a missing value as in
    // max 0.
    QTest::newRow("every clause") << "x"
                                  << "max 85; consecutive 3; second_game_if_rest 0; 20:0 35:1"
                                  << "max 85; consecutive 3; second_game_if_rest 0; 20:0 35:1"
                                  << "";
    // The clauses may come in any order before the bands. consecutive 0 means no limit and
    // disappears from the stored text, while second_game_if_rest 1 stays.
    QTest::newRow("clauses in any order") << "x"
                                          << "second_game_if_rest 1; consecutive 0; 20:0"
                                          << "second_game_if_rest 1; 20:0"
                                          << "";
    // 0 turns the limit off, as in the row above, but 1 is refused instead of being taken as a
    // limit.
    QTest::newRow("one day in a row is no limit") << "x"
                                                  << "consecutive 1; 20:0"
                                                  << ""
                                                  << "consecutive";
    // The message quotes the clause's name without its value, so a misspelt clause is reported and
    // not silently ignored.
    QTest::newRow("an unknown clause") << "x"
                                       << "second_game 0; 20:0"
                                       << ""
                                       << "「second_game」";
    QTest::newRow("no band") << "x"
                             << "max 85;"
                             << ""
                             << "至少要有一個區間";
    QTest::newRow("empty") << "x"
                           << ""
                           << ""
                           << "至少要有一個區間";
    QTest::newRow("max without a number") << "x"
                                          << "max; 20:0"
                                          << ""
                                          << "每日上限";
    // Without the semicolon the band runs into the value of max, so the refusal speaks of the
    // daily maximum and not of the band.
    QTest::newRow("max without its semicolon") << "x"
                                               << "max 85 20:0"
                                               << ""
                                               << "每日上限";
    QTest::newRow("a band without days") << "x"
                                         << "20:0 35"
                                         << ""
                                         << "「35」";
    QTest::newRow("a dash for a colon") << "x"
                                        << "20-0"
                                        << ""
                                        << "「20-0」";
    // The number before the colon is the highest count of its band, and 0 is refused for it.
    QTest::newRow("zero pitches") << "x"
                                  << "0:1"
                                  << ""
                                  << "「0:1」";
    QTest::newRow("too many days") << "x"
                                   << "20:31"
                                   << ""
                                   << "「20:31」";
    // The fraction is refused, not cut down to 20.
    QTest::newRow("a fraction") << "x"
                                << "20.5:1"
                                << ""
                                << "「20.5:1」";
    QTest::newRow("bands out of order") << "x"
                                        << "35:1 20:0"
                                        << ""
                                        << "由小到大";
    // The upper ends must rise strictly. An equal one is refused with the same message as a
    // smaller one, since 20 pitches would otherwise have two answers, 0 days and 1 day.
    QTest::newRow("a repeated band") << "x"
                                     << "20:0 20:1"
                                     << ""
                                     << "由小到大";
    // The days may stay level or rise from band to band, never fall: 20 pitches owing 2 days and
    // 40 owing 1 would reward throwing more.
    QTest::newRow("less rest for more pitches") << "x"
                                                << "20:2 40:1"
                                                << ""
                                                << "不能越少";
    // The text itself is good; the name is what is refused. An own table must not take a built-in
    // name, or a lookup by that name would have two candidates.
    QTest::newRow("a built-in name") << "pitchsmart-9-10"
                                     << "20:0"
                                     << ""
                                     << "內建";
    QTest::newRow("no name") << ""
                             << "20:0"
                             << ""
                             << "要有名字";
    // Tables are found by name, so a leading space, hard to see in a list, would make a name that
    // looks the same but does not match.
    QTest::newRow("a name with spaces around") << " x"
                                               << "20:0"
                                               << ""
                                               << "空白";
}

void tst_RestRules::ownTableText() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, problem);
    const ParsedRules parsed = parse_rules(name.toStdString(), text.toStdString());
    // A refused text has no table to look at, so this branch must return before the dereferences
    // below.
    if (written.isEmpty()) {
        QVERIFY(!parsed.rules);
        QVERIFY2(q(parsed.problem).contains(problem), parsed.problem.c_str());
        return;
    }
    // From here on the text was accepted. The name must come through unchanged, while the text may
    // be tidied: "  max 0 ;  40:0   80:2 " is stored as "40:0 80:2".
    QVERIFY2(parsed.rules, parsed.problem.c_str());
    QCOMPARE(q(parsed.rules->name), name);
    QCOMPARE(q(rules_text(*parsed.rules)), written);
    // The text written reads back as the same table.
    QCOMPARE(parse_rules(name.toStdString(), written.toStdString()).rules, parsed.rules);
}

void tst_RestRules::rulesByName() {
    // Dereferenced without a check, so the text must be one that parse_rules accepts.
    const RestRules own = *parse_rules("俱樂部", "30:0 60:2").rules;
    const std::vector<RestRules> owned{own};
    QCOMPARE(rules_by_name("俱樂部", owned).rules, own);
    // "none" is a table that is found and has no bands, not a failed lookup.
    QCOMPARE(rules_by_name("none").rules->bands.size(), std::size_t(0));
    // An unknown name gives no table and an error that quotes the name and lists the names that
    // would have worked: the built-in ones, "none" and the own tables passed in.
    const RulesLookup unknown = rules_by_name("pitchsmart-23", owned);
    QVERIFY(!unknown.rules);
    const QString error = q(unknown.error);
    QVERIFY2(error.contains("「pitchsmart-23」"), qPrintable(error));
    for (const char* known : {"pitchsmart-7-8", "pitchsmart-9-10", "pitchsmart-11-12", "pitchsmart-13-14",
                              "pitchsmart-15-16", "pitchsmart-17-18", "pitchsmart-19-22", "none", "俱樂部"})
        QVERIFY2(error.contains(known), qPrintable(error));
    QVERIFY(!rules_by_name("俱樂部").rules); // an own table is known only where the own tables are given
}

void tst_RestRules::choiceByLevel() {
    RestSettings s;
    s.own = {*parse_rules("俱樂部", "30:0 60:2").rules};
    // "removed table" is neither built in nor among the own tables, as when a level still points
    // to a table that has since been deleted.
    s.levels = {{"U12", "pitchsmart-11-12"}, {"U15", "俱樂部"}, {"U18", "removed table"}};
    s.fallback = "pitchsmart-9-10";
    const RulesChoice choice(s);
    QCOMPARE(q(choice.for_level("U12").name), "pitchsmart-11-12");
    QCOMPARE(q(choice.for_level("U15").name), "俱樂部");
    QCOMPARE(q(choice.for_level("U18").name), "pitchsmart-9-10"); // its table is gone: the fallback
    QCOMPARE(q(choice.for_level("").name), "pitchsmart-9-10");
    QCOMPARE(q(choice.for_level("u12").name), "pitchsmart-9-10"); // levels are told apart as written
    // With the fallback missing too, the choice ends at "none", so for_level still has a table to
    // return. The settings are changed after choice was built, so a new RulesChoice is made from
    // them.
    s.fallback = "removed table";
    QCOMPARE(q(RulesChoice(s).for_level("").name), "none");
    // A choice built from a single table ignores the level.
    QCOMPARE(q(RulesChoice(*rules_by_name("pitchsmart-7-8").rules).for_level("U12").name), "pitchsmart-7-8");
}

// In the first row 80 pitches on 04-01 owe 4 days, which makes him eligible on 04-06, and 30 on
// 04-03 owe 1 day, which gives 04-05. The later date wins, so eligible_on is 04-06, while the
// pitches and rest shown are those of the last day, 30 and 1.
void tst_RestRules::workloadOnADate_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("rows");
    // The rest owed after a busier day is not forgotten when a light day follows it.
    QTest::newRow("the busier day before the last one still counts")
        << "甲 2026-04-01 80 U12; 甲 2026-04-03 30 U12"
        << "2026-04-05"
        << "甲 2026-04-03 30 1 2026-04-06 no";
    // Seen from 04-02 the last day is 04-01, with its 80 pitches and 4 days; the later 30 pitches
    // change neither the row nor the date.
    QTest::newRow("a day after the date is not seen") << "甲 2026-04-01 80 U12; 甲 2026-04-03 30 U12"
                                                      << "2026-04-02"
                                                      << "甲 2026-04-01 80 4 2026-04-06 no";
    // A day on the asked date itself is counted and bars him at once: 30 pitches owe 1 day, 04-04,
    // so he is eligible on 04-05.
    QTest::newRow("a day on the date counts") << "甲 2026-04-03 30 U12"
                                              << "2026-04-03"
                                              << "甲 2026-04-03 30 1 2026-04-05 no";
    // 66 pitches owe 4 days, 04-02 to 04-05, so he may pitch on 04-06. The eligible date itself
    // already counts as allowed; the next row asks one day earlier and gets no.
    QTest::newRow("eligible on the day itself") << "甲 2026-04-01 66 U12"
                                                << "2026-04-06"
                                                << "甲 2026-04-01 66 4 2026-04-06 yes";
    QTest::newRow("the day before it not") << "甲 2026-04-01 66 U12"
                                           << "2026-04-05"
                                           << "甲 2026-04-01 66 4 2026-04-06 no";
    QTest::newRow("no rest: the next day") << "甲 2026-04-01 20 U12"
                                           << "2026-04-02"
                                           << "甲 2026-04-01 20 0 2026-04-02 yes";
    // Taken singly, 15 and 10 pitches owe nothing. Their sum of 25 falls in the band from 21 to 35
    // and owes 1 day, so the rest must be looked up after adding, not game by game.
    QTest::newRow("two games of one day are summed") << "甲 2026-04-01 15 U12; 甲 2026-04-01 10 U12"
                                                     << "2026-04-02"
                                                     << "甲 2026-04-01 25 1 2026-04-03 no";
    // A game that runs past midnight is held under the date it began, and the day is that date.
    QTest::newRow("a game past midnight counts on its date") << "甲 2026-04-01 36 U12"
                                                             << "2026-04-03"
                                                             << "甲 2026-04-01 36 2 2026-04-04 no";
    // The same 70 pitches owe 3 days under U18 and 4 under the other two. 丙 has no level and gets
    // the fallback. The rows come in the byte order of the names, 丙, 乙, 甲, not in the order given.
    QTest::newRow("the level picks the table")
        << "甲 2026-04-01 70 U12; 乙 2026-04-01 70 U18; 丙 2026-04-01 70"
        << "2026-04-02"
        << "丙 2026-04-01 70 4 2026-04-06 no; 乙 2026-04-01 70 3 2026-04-05 no; 甲 2026-04-01 70 4 "
           "2026-04-06 no";
    // 乙 pitched first on 04-09, after the asked date, so he gets no row at all rather than an
    // empty one.
    QTest::newRow("a pitcher in no game before the date is not listed")
        << "甲 2026-04-01 20 U12; 乙 2026-04-09 20 U12"
        << "2026-04-05"
        << "甲 2026-04-01 20 0 2026-04-02 yes";
    // The days are given neither by name nor by date, so the order of the rows must come from
    // sorting by name.
    QTest::newRow("ordered by name") << "b 2026-04-01 20; a 2026-04-02 20; c 2026-03-30 20"
                                     << "2026-04-05"
                                     << "a 2026-04-02 20 0 2026-04-03 yes; b 2026-04-01 20 0 2026-04-02 yes; "
                                        "c 2026-03-30 20 0 2026-03-31 yes";
    QTest::newRow("no days") << ""
                             << "2026-04-05"
                             << "";
}

void tst_RestRules::workloadOnADate() {
    QFETCH(QString, days);
    QFETCH(QString, date);
    QFETCH(QString, rows);
    const std::vector<PitcherDay> d = days_of(days);
    // The whole list is compared as one text, so a missing, extra or misplaced row fails as surely
    // as a wrong figure.
    QCOMPARE(rows_text(workload(d, date.toStdString(), club_choice())), rows);
}

// The date that comes out lies rest + 1 days later, because the rest days stand between the two
// outings: from 2026-04-10 with 4 days he rests on the 11th to the 14th and is eligible on the
// 15th.
void tst_RestRules::eligibleOnAcrossTheCalendar_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("rest");
    QTest::addColumn<QString>("eligible");
    QTest::newRow("within a month") << "2026-04-10" << 4 << "2026-04-15";
    QTest::newRow("over a 30-day month's end") << "2026-04-29" << 4 << "2026-05-04";
    QTest::newRow("over a 31-day month's end") << "2026-05-31" << 0 << "2026-06-01";
    QTest::newRow("over the year's end") << "2026-12-30" << 4 << "2027-01-04";
    // The two days of rest are 02-28 and 02-29. In 2027, two rows down, the same start uses 02-28
    // and 03-01 and ends a day later in the calendar, on 03-02.
    QTest::newRow("over a leap day") << "2028-02-27" << 2 << "2028-03-01";
    QTest::newRow("from a leap day") << "2028-02-29" << 0 << "2028-03-01";
    QTest::newRow("February of a common year") << "2027-02-27" << 2 << "2027-03-02";
    // 2100 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and has
    // one. A rule of every fourth year alone would fail this row.
    QTest::newRow("a century without a leap day") << "2100-02-28" << 0 << "2100-03-01";
    QTest::newRow("a leap century") << "2000-02-28" << 0 << "2000-02-29";
}

void tst_RestRules::eligibleOnAcrossTheCalendar() {
    QFETCH(QString, date);
    QFETCH(int, rest);
    QFETCH(QString, eligible);
    QCOMPARE(q(date_after(date.toStdString(), rest)), eligible);
}

void tst_RestRules::workloadCsv() {
    const std::vector<PitcherDay> days = days_of("陳大同 2026-12-14 70 U12; 王 2026-12-15 10 U12");
    std::vector<PitcherDay> quoted = days;
    // This name has a comma and quotes, so the CSV must put the field in quotes and double those
    // inside; otherwise the comma would shift the columns after it.
    quoted.push_back({"Lee, \"Ace\"", "2026-12-15", "U12", 40});
    // 40 pitches on 12-15 owe 2 days, so he is eligible on 12-18. 王 with 10 pitches is eligible on
    // the asked date 12-16 itself, and his reason is left empty. The rows are in the byte order of
    // the names, though Lee was added last.
    QCOMPARE(workload_csv(workload(quoted, "2026-12-16", club_choice())),
             std::string("pitcher,last_date,last_day_pitches,rest_days,eligible_on,pitches_7_days,"
                         "consecutive_days,reason\r\n"
                         "\"Lee, \"\"Ace\"\"\",2026-12-15,40,2,2026-12-18,40,1,rest after 2026-12-15 (40)\r\n"
                         "王,2026-12-15,10,0,2026-12-16,10,1,\r\n"
                         "陳大同,2026-12-14,70,4,2026-12-19,70,1,rest after 2026-12-14 (70)\r\n"));
    // With no rows the header is still written, with its CR LF.
    QCOMPARE(workload_csv({}),
             std::string("pitcher,last_date,last_day_pitches,rest_days,eligible_on,pitches_7_days,"
                         "consecutive_days,reason\r\n"));
    // 2026-02-30 has the form of a date but is no day of the calendar. It must be refused, not
    // carried over into March, or the rest would be counted to the wrong day.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, workload(days, "2026-02-30", club_choice()));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, workload(days, "today", club_choice()));
}

// Each built-in table with its published figures: its 0-day band, daily maximum and the rest after it.
void tst_RestRules::everyBuiltinTable_data() {
    // zero_band is the highest count that owes no rest, so zero_band + 1 is the first that owes a
    // day. The test builds its days from these figures, which lets one body check each table.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("zero_band");
    QTest::addColumn<int>("daily_max");
    QTest::addColumn<int>("rest_at_max");
    QTest::newRow("7-8") << "pitchsmart-7-8" << 20 << 50 << 2;
    QTest::newRow("9-10") << "pitchsmart-9-10" << 20 << 75 << 4;
    QTest::newRow("11-12") << "pitchsmart-11-12" << 20 << 85 << 4;
    QTest::newRow("13-14") << "pitchsmart-13-14" << 20 << 95 << 4;
    QTest::newRow("15-16") << "pitchsmart-15-16" << 30 << 95 << 4;
    QTest::newRow("17-18") << "pitchsmart-17-18" << 30 << 105 << 4;
    QTest::newRow("19-22") << "pitchsmart-19-22" << 30 << 120 << 5;
}

void tst_RestRules::everyBuiltinTable() {
    QFETCH(QString, table);
    QFETCH(int, zero_band);
    QFETCH(int, daily_max);
    QFETCH(int, rest_at_max);
    // A single table stands for all levels, so the days below can leave their level empty.
    const RulesChoice choice(*rules_by_name(table.toStdString()).rules);
    const auto day = [](const char* date, int pitches) { return PitcherDay{"甲", date, "", pitches}; };
    // Each case has one pitcher, so one row is expected. Otherwise a default row is returned,
    // since front() on an empty vector is undefined.
    const auto row_on = [&](std::vector<PitcherDay> days, const char* date) {
        const std::vector<WorkloadRow> rows = workload(days, date, choice);
        return rows.size() == 1 ? rows.front() : WorkloadRow{};
    };

    // The rest owed after the maximum is carried over a light day after it.
    WorkloadRow r = row_on({day("2026-12-01", daily_max), day("2026-12-02", zero_band)}, "2026-12-03");
    // The last day is the light one and owes 0, yet the eligible date still comes from the day
    // before. For 7-8 that is 12-01 with 2 days of rest, so 12-04.
    QCOMPARE(q(r.last_date), "2026-12-02");
    QCOMPARE(r.rest_days, 0);
    QCOMPARE(q(r.eligible_on), q(date_after("2026-12-01", rest_at_max)));
    QVERIFY(!r.may_pitch);
    // The reason names the day that binds him, not the last one. In the 7-8 table the limit on
    // days in a row also leads to 12-04, since he pitched on 12-01 and 12-02; on such a tie the
    // rest is what gets reported.
    QCOMPARE(q(reason_text(r.reason)), QString("rest after 2026-12-01 (%1)").arg(daily_max));
    QCOMPARE(r.pitches_7_days, daily_max + zero_band);
    QCOMPARE(r.consecutive_days, 2);
    // A week back the maximum no longer counts in the 7 days, nor keeps him off.
    r = row_on({day("2026-12-01", daily_max), day("2026-12-02", zero_band)}, "2026-12-08");
    // The 7 days include the asked date: for 12-08 they run from 12-02 to 12-08, so 12-01 has just
    // dropped out. The longest rest, 5 days in the 19-22 table, ended on 12-06.
    QCOMPARE(r.pitches_7_days, zero_band);
    QVERIFY(r.may_pitch);
    QCOMPARE(q(reason_text(r.reason)), QString());

    // Within the 0-day band on two days in a row: not the third, yet the day after.
    r = row_on({day("2026-12-01", zero_band), day("2026-12-02", zero_band)}, "2026-12-03");
    // Neither day owes rest, so the limit on days in a row alone keeps him off 12-03. A day
    // without pitching ends the run, so 12-04 is free again.
    QCOMPARE(q(r.eligible_on), "2026-12-04");
    QVERIFY(!r.may_pitch);
    QCOMPARE(q(reason_text(r.reason)), "3 consecutive days");
    QVERIFY(row_on({day("2026-12-01", zero_band), day("2026-12-02", zero_band)}, "2026-12-04").may_pitch);
    // One day within the 0-day band: the next day he may pitch, in amber.
    r = row_on({day("2026-12-02", zero_band)}, "2026-12-03");
    QVERIFY(r.may_pitch);
    // zero_band_only marks permission on the very next day after a light outing; two days later,
    // as the case below checks, the mark is gone.
    QVERIFY(r.zero_band_only);
    QVERIFY(!row_on({day("2026-12-01", zero_band)}, "2026-12-03").zero_band_only);
    // One pitch over the band: a day of rest.
    QVERIFY(!row_on({day("2026-12-02", zero_band + 1)}, "2026-12-03").may_pitch);

    // Two games on one day: never, however few the pitches of the first.
    r = row_on({day("2026-12-01", 5), day("2026-12-01", 5)}, "2026-12-02");
    // The total of 10 is within the 0-day band of these tables and owes no rest, so second_game
    // has to be flagged separately from the rest.
    QVERIFY(r.second_game);
    QCOMPARE(r.last_day_pitches, 10);
    // Asked before the second game, with the first already on the same date, the warning is the
    // second game itself and gives no date to rest until.
    QCOMPARE(q(rest_warning("甲", "2026-12-01", std::vector{day("2026-12-01", 5)}, choice).value_or("")),
             "甲 同日第二場");
}

// A table that allows a second game after a first one within its 0-day band.
void tst_RestRules::secondGameAllowed_data() {
    // The table used here owes 0 days up to 20 pitches and 1 day from 21, and second_game_if_rest
    // 0 allows a second game only after a first one that owes no rest.
    QTest::addColumn<int>("first_game");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("within the band") << 20 << true;
    QTest::newRow("one over") << 21 << false;
}

void tst_RestRules::secondGameAllowed() {
    QFETCH(int, first_game);
    QFETCH(bool, allowed);
    const RulesChoice choice(
        *parse_rules("聯盟", "max 85; consecutive 3; second_game_if_rest 0; 20:0 35:1 85:4").rules);
    // The first game is on the same date as the one asked about, so what is judged is a second
    // game that day.
    const std::vector<PitcherDay> first{{"甲", "2026-12-01", "", first_game}};
    QCOMPARE(rest_warning("甲", "2026-12-01", first, choice).has_value(), !allowed);
    // On that day's workload he may still pitch the second game only where it is allowed.
    QCOMPARE(workload(first, "2026-12-01", choice).front().may_pitch, allowed);
    // The day's total is 30 in the first row and 31 in the second, and either owes a day of rest.
    // The answers still differ, so the first game's own count, 20 or 21, must decide and not the
    // total.
    PitcherDay two{"甲", "2026-12-01", "", first_game + 10, 2, first_game};
    // second_game marks a second game that broke the rule, so it stays false for one that was
    // allowed.
    QCOMPARE(workload(std::vector{two}, "2026-12-02", choice).front().second_game, !allowed);
}

// The table by the boy's age where his birth date is known, on each side of a birthday.
void tst_RestRules::ageBand_data() {
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("age_on");
    QTest::addColumn<QString>("table");
    // The game is one day short of his 13th birthday, so he still counts as 12; in the next row,
    // on the birthday itself, he moves up.
    QTest::newRow("the day before 13") << "2013-06-10"
                                       << "2026-06-09"
                                       << ""
                                       << "pitchsmart-11-12";
    QTest::newRow("13 on the day") << "2013-06-10"
                                   << "2026-06-10"
                                   << ""
                                   << "pitchsmart-13-14";
    QTest::newRow("league age: 12 on 08-31") << "2013-09-01"
                                             << "2026-05-01"
                                             << "08-31"
                                             << "pitchsmart-11-12";
    // On the game's date he is 12, but the age is taken on 08-31 of that year, when he turns 13,
    // so the older table applies months before his birthday.
    QTest::newRow("league age: 13 on 08-31") << "2013-08-31"
                                             << "2026-05-01"
                                             << "08-31"
                                             << "pitchsmart-13-14";
    QTest::newRow("league age: past 08-31 counts the year's") << "2013-08-31"
                                                              << "2026-12-01"
                                                              << "08-31"
                                                              << "pitchsmart-13-14";
    // In a year without 29 February he is still 12 on 02-28 and turns 13 on 03-01.
    QTest::newRow("born 02-29, 02-28 of a common year") << "2012-02-29"
                                                        << "2025-02-28"
                                                        << ""
                                                        << "pitchsmart-11-12";
    QTest::newRow("born 02-29, 03-01 of a common year") << "2012-02-29"
                                                        << "2025-03-01"
                                                        << ""
                                                        << "pitchsmart-13-14";
    // He is 5, below the lowest band, and gets the youngest table, not the level's; in the next
    // row, at 26, the oldest table is used the same way.
    QTest::newRow("younger than every band") << "2021-01-01"
                                             << "2026-06-01"
                                             << ""
                                             << "pitchsmart-7-8";
    QTest::newRow("older than every band") << "2000-01-01"
                                           << "2026-06-01"
                                           << ""
                                           << "pitchsmart-19-22";
    QTest::newRow("no birth date: the level's") << ""
                                                << "2026-06-01"
                                                << ""
                                                << "pitchsmart-17-18";
    // A birth date after the game gives no usable age, so it is passed over as if it were missing.
    QTest::newRow("a birth date after the game: the level's") << "2027-01-01"
                                                              << "2026-06-01"
                                                              << ""
                                                              << "pitchsmart-17-18";
}

void tst_RestRules::ageBand() {
    QFETCH(QString, birth);
    QFETCH(QString, date);
    QFETCH(QString, age_on);
    QFETCH(QString, table);
    RestSettings s;
    // The same U18 level is asked for in each row, so a result other than 17-18 shows that a known
    // age goes before the level.
    s.levels = {{"U18", "pitchsmart-17-18"}};
    s.age_on = age_on.toStdString();
    QCOMPARE(q(RulesChoice(s).for_day("U18", birth.toStdString(), date.toStdString()).name), table);
    // The one table of the command line is every pitcher's.
    QCOMPARE(q(RulesChoice(*rules_by_name("none").rules)
                   .for_day("U18", birth.toStdString(), date.toStdString())
                   .name),
             "none");
}

void tst_RestRules::restWarning_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("pitcher");
    QTest::addColumn<QString>("warning"); // empty: none
    // The date in the warning is the last day of rest, not the first day he may pitch: 70 pitches
    // on 12-14 owe 4 days, 12-15 to 12-18. The workload's eligible_on for the same day is 12-19.
    // The game asked about is on 12-16 in each row.
    QTest::newRow("must rest") << "陳大同 2026-12-14 70 U12"
                               << "陳大同"
                               << "陳大同 需休息至 2026-12-18";
    QTest::newRow("rested enough") << "陳大同 2026-12-10 70 U12"
                                   << "陳大同"
                                   << "";
    // 70 pitches on 12-11 keep him off until 12-15, so on 12-16 there is nothing to warn about.
    // One day later, in the next row, the rest covers the game's date and the warning appears.
    QTest::newRow("rest ends the day before") << "陳大同 2026-12-11 70 U12"
                                              << "陳大同"
                                              << "";
    QTest::newRow("rest ends on the game's date") << "陳大同 2026-12-12 70 U12"
                                                  << "陳大同"
                                                  << "陳大同 需休息至 2026-12-16";
    // The game under way is left out by the library: a day on the game's date is another game.
    QTest::newRow("another game that day") << "陳大同 2026-12-10 20 U12; 陳大同 2026-12-16 10 U12"
                                           << "陳大同"
                                           << "陳大同 同日第二場";
    // The 10 pitches of 12-14 owe nothing; the 70 of 12-12 still keep him off through 12-16, so
    // looking at his last day alone would miss the warning.
    QTest::newRow("rest owed from before the last day")
        << "陳大同 2026-12-12 70 U12; 陳大同 2026-12-14 10 U12"
        << "陳大同"
        << "陳大同 需休息至 2026-12-16";
    // Neither day owes rest by its pitches, so the text adds in brackets that he may not appear 3
    // days running. Without that the date would look wrong beside his low counts.
    QTest::newRow("a third day in a row") << "陳大同 2026-12-14 10 U12; 陳大同 2026-12-15 10 U12"
                                          << "陳大同"
                                          << "陳大同 需休息至 2026-12-16（不可連續出賽 3 天）";
    // The 80 pitches would bar 王 on this date, but the warning reads the days of the pitcher asked
    // about and leaves the others out.
    QTest::newRow("another pitcher's days") << "王 2026-12-15 80 U12"
                                            << "陳大同"
                                            << "";
    QTest::newRow("no days") << ""
                             << "陳大同"
                             << "";
}

void tst_RestRules::restWarning() {
    QFETCH(QString, days);
    QFETCH(QString, pitcher);
    QFETCH(QString, warning);
    const std::optional<std::string> w =
        rest_warning(pitcher.toStdString(), "2026-12-16", days_of(days), club_choice());
    // No warning is compared as the empty text that the rows use for it.
    QCOMPARE(w ? q(*w) : QString(), warning);
}

// Two games of 甲 and one of 乙, counted by hand: the second game's batter 1 is another plate appearance
// than the first game's.
void tst_RestRules::seasonTotals() {
    // In each record the first number is the pitch type, the second the location and the third
    // whether it is a strike (1), a ball (2) or an intentional ball (3). The totals below index by
    // the type and the location.
    const PitchRecord strike{1, 5, 1, status::no_swing, 1, 1}, ball{2, 1, 2, status::no_swing, 1, 1},
        whiff{3, 9, 1, status::swing_miss, 1, 1}, hit{1, 7, 1, status::outfield_hit, 3, 3},
        intentional{1, 2, 3, status::no_swing, 1, 1}, homer{4, 6, 1, status::home_run, 2, 1};
    const std::vector<SeasonPitch> rows = {
        row("g1", "甲", 1, 0, 0, 'L', strike), // first pitch, a strike; 0-0
        row("g1", "甲", 1, 1, 0, 'L', ball),   // ahead 1-0
        row("g1", "甲", 1, 1, 1, 'L', whiff),  // even 1-1
        row("g1", "甲", 2, 0, 0, 'R', ball),   // first pitch, a ball
        row("g1", "甲", 2, 0, 1, 'R', hit),    // behind 0-1
        row("g2", "乙", 1, 0, 0, 0, homer),    // another pitcher between 甲's games
        row("g2", "甲", 1, 0, 0, 'R', intentional),
        row("g2", "甲", 1, 0, 1, 'R', intentional), // intentional balls: in no situation
        row("g2", "甲", 2, 2, 3, 0, whiff),         // full count; side unknown
    };
    // The rows of 甲 are split by one of 乙, so the totals must gather a pitcher's rows by name and
    // not by unbroken runs.
    const std::vector<SeasonTotals> totals = season_totals(rows);
    QCOMPARE(totals.size(), std::size_t(2));
    // By name in the order of the UTF-8 bytes: 乙 (U+4E59) before 甲 (U+7532).
    const SeasonTotals& a = totals[1];
    const SeasonTotals& b = totals[0];
    QCOMPARE(q(b.figures.name), "乙");
    QCOMPARE(q(a.figures.name), "甲");
    QCOMPARE(a.games, 2);
    // 8 pitches are 4 strikes and 4 balls. The hit counts as a strike beside the called one and
    // the two whiffs, and the two intentional balls count as balls.
    QCOMPARE(a.figures.pitches, 8);
    QCOMPARE(a.figures.strikes, 4);
    QCOMPARE(a.figures.balls, 4);
    // Three batters are seen at 0-0. The second batter of g2 appears first at a full count, so he
    // adds to the batters but not to the first pitches.
    QCOMPARE(a.figures.first_pitches, 3);
    QCOMPARE(a.figures.first_pitch_strikes, 1);
    // Batter numbers start again in each game, so a batter is known by game and number together: 1
    // and 2 in g1, 1 and 2 in g2.
    QCOMPARE(a.figures.batters, 4);
    QCOMPARE(a.figures.whiffs, 2);
    QCOMPARE(a.figures.hits, 1);
    // 3 pitches to the left side and 4 to the right make 7 of the 8. The last one, with the side
    // unknown, is in the totals but in neither side.
    QCOMPARE(a.figures.vs_left.pitches, 3);
    QCOMPARE(a.figures.vs_left.strikes, 2);
    QCOMPARE(a.figures.vs_right.pitches, 4);
    QCOMPARE(a.figures.vs_right.strikes, 1);
    QCOMPARE(a.figures.at(5), 1);
    QCOMPARE(a.figures.at(9), 2);
    QCOMPARE(a.figures.at(2), 2);
    // The array counts from 0, so location 2 is at index 1, while at() above takes the location
    // itself.
    QCOMPARE(a.figures.vs_right.locations[1], 2); // the intentional balls at location 2
    using Mix = std::array<int, 11>;
    // A mix is indexed by pitch type less one: strike has type 1 and ball type 2, one of each at
    // 0-0. The intentional ball at 0-0 would make the first figure 2 if it were counted.
    QCOMPARE(a.mix[first_pitch], (Mix{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(a.mix[ahead], (Mix{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(a.mix[behind], (Mix{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(a.mix[even], (Mix{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The five situations add up to 6, the 8 pitches less the two intentional balls. The count of
    // 2 strikes and 3 balls goes to full_count alone, not to behind.
    QCOMPARE(a.mix[full_count], (Mix{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(b.games, 1);
    // The home run counts among the hits, as the hit to the outfield does for 甲.
    QCOMPARE(b.figures.hits, 1);
    QCOMPARE(b.figures.vs_left.pitches + b.figures.vs_right.pitches, 0);
    QCOMPARE(b.mix[first_pitch][3], 1);
    QVERIFY(season_totals({}).empty());
}

void tst_RestRules::seasonCsv() {
    const PitchRecord strike{1, 5, 1, status::no_swing, 1, 1}, ball{2, 1, 2, status::no_swing, 1, 1};
    const std::vector<SeasonPitch> rows = {row("g1", "Lee, Jr.", 1, 0, 0, 'L', strike),
                                           row("g1", "Lee, Jr.", 1, 1, 0, 'L', ball)};
    const QStringList lines = q(season_csv(season_totals(rows))).split("\r\n");
    // A text ending in CR LF splits into one piece more than it has lines, and that last piece is
    // empty.
    QCOMPARE(lines.size(), 3); // header, one pitcher, and nothing after the last CR LF
    QVERIFY(lines[2].isEmpty());
    // The header can be split at its commas. The pitcher's line cannot, because the quoted name
    // holds a comma, so it is compared as text below.
    const QStringList header = lines[0].split(u',');
    // 16 general columns, 9 locations and 5 situations of 11 pitch types make 80. The locations
    // therefore start at index 16 and the situations at 16 + 9 = 25.
    QCOMPARE(header.size(), 16 + 9 + 5 * 11);
    QCOMPARE(header.mid(0, 4), (QStringList{"投手", "投球方式", "場數", "球數"}));
    QCOMPARE(header[16], "內角低球");
    QCOMPARE(header[25], "第一球/快速直球");
    QCOMPARE(header.last(), "兩好三壞/其他");
    // Both pitches were to a left-handed batter, 2 with 50.0% strikes. Against the right there are
    // 0, and the share is written as a dash, since there is nothing to divide by. The nine figures
    // after it are the locations, with a 1 at the first and the fifth.
    QVERIFY(
        lines[1].startsWith("\"Lee, Jr.\",右投,1,2,1,1,50.0%,1,1,1,0,0,2,50.0%,0,-,1,0,0,0,1,0,0,0,0,1,0,"));
}

namespace {

// A watch whose questions say what they were asked, and count it.
struct Watched {
    // The questions set in the constructor capture this, so a Watched must stay where it was
    // built, or they would count into the old object.
    RestWatch watch;
    int checks = 0, limits = 0;
    std::unique_ptr<PitchLog> log = std::make_unique<PitchLog>();
    // Stands in for the date while the game has none of its own.
    std::string today = "2026-06-01";

    Watched() {
        // The answer repeats the pitcher, date and game it was given, so the warning in the
        // standing proves what was asked and not just that something was.
        watch.set_check([this](const std::string& pitcher, const std::string& date, const std::string& game) {
            ++checks;
            return std::optional<std::string>(pitcher + " " + date + " " + game);
        });
        // The limit depends on the level alone, 50 for U12 and 85 otherwise, so the number left
        // shows which level was passed.
        watch.set_day_limit(
            [this](const std::string&, const std::string&, const std::string& level, const std::string&) {
                ++limits;
                return std::optional<int>(level == "U12" ? 50 : 85);
            });
        // Pitchers are numbered from 1, and the name is stored under that number. name_taken says
        // whether the current pitcher's name is settled; while it is 0 the watch asks nothing
        // about him.
        log->pitcher_no = 1;
        log->name_taken = 1;
        log->pitcher_name[1] = "王";
    }
    bool update() { return watch.update(*log, today, "g1"); }
};

} // namespace

// The rest rules are asked once about a pitcher on a game's day and level; what may change their answer
// asks them again, a pitch does not.
void tst_RestRules::restAskedAgainOnlyWhenItMayDiffer_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("warning"); // the standing afterwards
    QTest::addColumn<int>("day_left");
    QTest::newRow("nothing") << "" << false << "王 2026-06-01 g1" << 85;
    QTest::newRow("a pitch") << "pitch" << false << "王 2026-06-01 g1" << 85;
    // The log has no date of its own here, so the question uses today, and a new day makes a new
    // question. In the next row the log gets a date, and that one is used.
    QTest::newRow("another day for an undated game") << "today" << true << "王 2026-06-02 g1" << 85;
    QTest::newRow("the game's date") << "date" << true << "王 2026-05-30 g1" << 85;
    QTest::newRow("the level") << "level" << true << "王 2026-06-01 g1" << 50;
    QTest::newRow("his name corrected") << "name" << true << "王建民 2026-06-01 g1" << 85;
    QTest::newRow("a new pitcher") << "pitcher" << false << "" << -1; // nobody to ask before his first pitch
    QTest::newRow("a new pitcher's first pitch") << "pitcher named" << true << "李 2026-06-01 g1" << 85;
    // The answers come out the same, but they must be fetched again: the watch cannot tell from
    // the log that the rules behind them have changed.
    QTest::newRow("the rules changed") << "forget" << true << "王 2026-06-01 g1" << 85;
}

void tst_RestRules::restAskedAgainOnlyWhenItMayDiffer() {
    QFETCH(QString, change);
    QFETCH(bool, asked);
    QFETCH(QString, warning);
    QFETCH(int, day_left);
    Watched w;
    QVERIFY(w.update());
    // This first update fills the standing, so whatever is asked after the change below is due to
    // that change.
    QCOMPARE(w.checks, 1);
    if (change == "pitch")
        ++w.log->pitch_n;
    else if (change == "today")
        w.today = "2026-06-02";
    else if (change == "date")
        w.log->info.date = "2026-05-30";
    else if (change == "level")
        w.log->info.level = "U12";
    else if (change == "name")
        w.log->pitcher_name[1] = "王建民";
    else if (change.startsWith("pitcher")) {
        w.log->pitcher_no = 2;
        // The name 李 is stored in both cases, so a name in the log is not enough: name_taken
        // decides whether anyone is asked.
        w.log->name_taken = change == "pitcher named";
        w.log->pitcher_name[2] = "李";
    } else if (change == "forget")
        w.watch.forget();
    const int before = w.checks;
    // update reports a changed standing, not a question asked. For a new pitcher without a pitch
    // nothing is asked, yet it returns true, because the previous pitcher's warning has to be
    // cleared.
    QCOMPARE(w.update(), change == "pitcher" || asked);
    QCOMPARE(w.checks - before, int(asked));
    // The warning and the day's limit are fetched together, so the two counts stay equal over the
    // whole test.
    QCOMPARE(w.limits, w.checks);
    QCOMPARE(q(w.watch.standing().warning.value_or("")), warning);
    // -1 stands for no limit known, as for a pitcher who has not yet thrown.
    QCOMPARE(w.watch.standing().day_left.value_or(-1), day_left);
    QVERIFY(!w.update()); // and then not again
}

// Before a pitcher's first pitch nobody is asked, and a question that fails is not asked again at once.
void tst_RestRules::restNotAskedBeforeTheFirstPitchNorAfterAFailure() {
    Watched w;
    w.log->name_taken = 0;
    // The first update returns true although nobody was asked: settling on an empty standing
    // counts as news once, and the second call returns false.
    QVERIFY(w.update());
    QCOMPARE(w.checks, 0);
    QVERIFY(!w.watch.standing().warning && !w.watch.standing().day_left);
    QVERIFY(!w.update());

    // The check counts before it throws, so a failed question can still be seen in checks.
    w.watch.set_check(
        [&w](const std::string&, const std::string&, const std::string&) -> std::optional<std::string> {
            ++w.checks;
            throw std::runtime_error("比賽庫無法使用");
        });
    w.log->name_taken = 1;
    // The error passes through update to the caller, who can report it; it is not swallowed here.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.update());
    QCOMPARE(w.checks, 1);
    QVERIFY(!w.watch.standing().warning && !w.watch.standing().day_left);
    // The failed question is remembered as asked, so the same state neither throws nor asks again.
    // Otherwise a library that is out of reach would raise its error at each update.
    QVERIFY(!w.update());
    QCOMPARE(w.checks, 1);

    w.watch.set_check({}); // no check: nothing asked, the day's limit neither
    QVERIFY(w.update());
    // The count is zero for the whole test: before the first pitch nothing was asked, the failing
    // check threw before the limit's turn, and without a check the limit is not asked either.
    QCOMPARE(w.limits, 0);
    QVERIFY(!w.watch.standing().warning);
}

// Runs with a QCoreApplication, so the test needs no display; a widget could not be created here.
QTEST_GUILESS_MAIN(tst_RestRules)
#include "tst_rest_rules.moc"
