// SPDX-License-Identifier: GPL-3.0-or-later
// The count-situation report built from games entered as the observer would enter them.
#include "reports/count_situation.h"

#include "support/game.h"
#include "text/text_file.h"

#include <QTest>
#include <algorithm>

using namespace pitch;
using namespace pitch::testing;
using Lines = std::vector<std::string>;

// Qt Test passes column values through QVariant, so both vector types must be declared as
// metatypes, at global scope and ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Strike looking, ball and intentional ball: none of them ends an at-bat short of the fourth ball.
PitchInput strike(int ball, int pos) {
    return P(ball, pos, gb_code::strike, status::no_swing);
}
PitchInput wide(int ball, int pos) {
    return P(ball, pos, gb_code::ball, status::no_swing);
}
PitchInput intentional(int ball, int pos) {
    return P(ball, pos, gb_code::intentional, status::no_swing);
}
PitchInput in_play(int ball, int pos) {
    return P(ball, pos, gb_code::strike, status::outfield_hit, 2, 2);
}

// The lines of a report's block below the title, up to the next block.
Lines block(const Lines& report, std::string_view title) {
    auto it = std::find(report.begin(), report.end(), title);
    if (it == report.end())
        return {};
    // Skips the title and the dashes right below it. Starting one line earlier would let the
    // search stop at those dashes and return an empty block.
    auto start = it + 2;
    // The last block has no dashes after it; the search then gives report.end() and the block runs
    // to the end of the report.
    auto end = std::find(start, report.end(), "---------------------");
    return Lines(start, end);
}

// The lambda holds a view, not a copy, of the prefix, so that text must outlive it; the callers
// pass string literals.
auto starts(std::string_view prefix) {
    return [prefix](const std::string& line) { return line.starts_with(prefix); };
}

// A block without tallied pitches keeps its frame, including the ######## that parts types from
// positions. The order is the report's own, and no dashes close the last block.
const Lines kEmptyBlocks = {
    "---------------------", "第一球",   "---------------------", "########",
    "---------------------", "球數領先", "---------------------", "########",
    "---------------------", "球數落後", "---------------------", "########",
    "---------------------", "球數相同", "---------------------", "########",
    "---------------------", "兩好三壞", "---------------------", "########",
};

// Whether every tally of the report is zero, as between two display steps.
bool tallies_zero(const CountSituationReport& r) {
    // set_pitcher_no is not compared, because a display step moves it on to the next pitcher while
    // the tallies go back to zero.
    const CountSituationReport zero{};
    return r.set_ball == zero.set_ball && r.set_pos == zero.set_pos &&
           r.set_ball_total == zero.set_ball_total && r.set_pos_total == zero.set_pos_total;
}

} // namespace

// Qt Test runs each private slot as a test, but a slot named like another plus _data fills that
// test's rows beforehand, so the two must be renamed together.
class tst_CountSituation : public QObject {
    Q_OBJECT
  private slots:
    void workedExample();
    void everyCountInOneSituation();
    void situationOfPitch_data();
    void situationOfPitch();
    void emptyReport_data();
    void emptyReport();
    void shares_data();
    void shares();
    void paging_data();
    void paging();
    void showingAgainCountsEachPitchOnce();
    void codesOutOfRangeCountNowhere();
    void fileName_data();
    void fileName();
};

void tst_CountSituation::workedExample() {
    PitchLog log;
    // The counts alongside are strikes-balls before the pitch, and they pick the block: two
    // pitches at 0-0, two ahead (1-0 and 2-1), one even and one behind. Hand 2 prints as 右投.
    play(log, named(strike(1, 5), "甲", 2)); // 0-0
    play(log, wide(2, 7));                   // 1-0
    play(log, strike(1, 3));                 // 1-1
    play_and_next(log, in_play(3, 7));       // 2-1
    play(log, wide(1, 2));                   // 0-0
    play_and_next(log, in_play(1, 5));       // 0-1

    CountSituationReport report;
    // Shares are taken within a block. Ahead holds one curve and one slider, 50% each, but both at
    // 外角低球, hence a single position line with 100%.
    const Lines expected = {
        "投手名字:甲",
        "投球方式:右投",
        "---------------------",
        "第一球",
        "---------------------",
        "              快速直球(2) ( 100.00%)",
        "########",
        "              內角中等高度球(1) ( 50.00%)",
        "              中間中等高度球(1) ( 50.00%)",
        "---------------------",
        "球數領先",
        "---------------------",
        "              曲球(1) ( 50.00%)",
        "              滑球(1) ( 50.00%)",
        "########",
        "              外角低球(2) ( 100.00%)",
        "---------------------",
        "球數落後",
        "---------------------",
        "              快速直球(1) ( 100.00%)",
        "########",
        "              中間中等高度球(1) ( 100.00%)",
        "---------------------",
        "球數相同",
        "---------------------",
        "              快速直球(1) ( 100.00%)",
        "########",
        "              內角高球(1) ( 100.00%)",
        "---------------------",
        "兩好三壞",
        "---------------------",
        "########",
    };
    QCOMPARE(report.display_step(log), expected);
    QVERIFY(tallies_zero(report));
}

// Ahead is more strikes than balls, behind more balls than strikes; 0-0 and 2-3 stand on their own.
void tst_CountSituation::everyCountInOneSituation() {
    for (int strikes = 0; strikes <= 2; ++strikes)
        for (int balls = 0; balls <= 3; ++balls) {
            // By this comparison alone 0-0 would come out even and 2-3 behind, so the two checks
            // below have to follow it and override the result.
            int expected = strikes > balls ? ahead : strikes < balls ? behind : even;
            if (strikes == 0 && balls == 0)
                expected = first_pitch;
            if (strikes == 2 && balls == 3)
                expected = full_count;
            QCOMPARE(situation_of(count_situation_code(strikes, balls)), expected);
        }
    // Code 0 belongs to no count and gives -1, which a caller must rule out before using the
    // situation as a table index.
    QCOMPARE(situation_of(0), -1);
}

// The pitches before the one looked at: 'S' a strike, 'B' a ball, 'I' an intentional ball.
void tst_CountSituation::situationOfPitch_data() {
    // Row names give strikes-balls at the pitch looked at. No row puts more than two strikes or
    // three balls before it, so the at-bat is still open.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("title");
    QTest::newRow("0-0") << ""
                         << "第一球";
    QTest::newRow("1-0") << "S"
                         << "球數領先";
    QTest::newRow("2-1") << "SSB"
                         << "球數領先";
    QTest::newRow("0-3") << "BBB"
                         << "球數落後";
    QTest::newRow("1-3") << "SBBB"
                         << "球數落後";
    QTest::newRow("1-1") << "BS"
                         << "球數相同";
    QTest::newRow("2-2") << "SSBB"
                         << "球數相同";
    QTest::newRow("2-3") << "BBBSS"
                         << "兩好三壞";
    // The intentional ball is itself in no block, yet it moves the count to 0-1 and so decides the
    // block of the next pitch.
    QTest::newRow("after an intentional ball") << "I"
                                               << "球數落後";
}

void tst_CountSituation::situationOfPitch() {
    QFETCH(QString, before);
    QFETCH(QString, title);
    // Intentional balls are 內/外角上飄球 at 外角中等高度球, the other pitches before the one looked at
    // 其他 at 外角高球, and the pitch looked at 曲球 at 內角低球.
    std::vector<PitchInput> pitches;
    for (QChar c : before)
        pitches.push_back(c == u'S' ? strike(11, 9) : c == u'B' ? wide(11, 9) : intentional(10, 8));
    pitches.push_back(wide(2, 1));
    // Comes after the push_back so that front() exists in the 0-0 row too, where the pitch looked
    // at is also the one that carries the name.
    pitches.front() = named(pitches.front(), "甲");
    PitchLog log;
    for (const PitchInput& pitch : pitches)
        play(log, pitch);

    const Lines report = CountSituationReport{}.display_step(log);
    for (const CountSituation& s : count_situations) {
        const Lines lines = block(report, s.title);
        const int here = s.title == title.toStdString() ? 1 : 0;
        // The prefix stops before the share, which varies with the earlier pitches: after BBB, the
        // second and third balls were also thrown behind in the count, so the curve is 1 of 3,
        // 33.33%.
        QCOMPARE(std::count_if(lines.begin(), lines.end(), starts("              曲球(1) ")), here);
        QCOMPARE(std::count_if(lines.begin(), lines.end(), starts("              內角低球(1) ")), here);
    }
    for (const std::string& line : report) {
        QVERIFY2(line.find("內/外角上飄球") == std::string::npos, line.c_str());
        QVERIFY2(line.find("外角中等高度球") == std::string::npos, line.c_str());
    }
}

// A pitcher who threw only intentional balls, and one who owns no pitch at all.
void tst_CountSituation::emptyReport_data() {
    QTest::addColumn<bool>("threw");
    QTest::addColumn<Lines>("head");
    QTest::newRow("only intentional balls") << true << Lines{"投手名字:甲", "投球方式:左投"};
    QTest::newRow("no pitch") << false << Lines{"投手名字:", "投球方式:"};
}

void tst_CountSituation::emptyReport() {
    QFETCH(bool, threw);
    QFETCH(Lines, head);
    PitchLog log;
    if (threw) {
        play(log, named(intentional(1, 1), "甲", 1));
        for (int k = 0; k < 3; ++k)
            play(log, intentional(2, 2));
    }
    Lines expected = head;
    expected.insert(expected.end(), kEmptyBlocks.begin(), kEmptyBlocks.end());
    CountSituationReport report;
    QCOMPARE(report.display_step(log), expected);
    QCOMPARE(report.set_pitcher_no, 1);
}

// Pitch types of first pitches, each ending its at-bat, and the type lines of the first-pitch block.
void tst_CountSituation::shares_data() {
    QTest::addColumn<std::vector<int>>("types");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("thirds") << std::vector<int>{2, 1, 2}
                            << Lines{"              快速直球(1) ( 33.33%)",
                                     "              曲球(2) ( 66.67%)"};
    QTest::newRow("eighth") << std::vector<int>{9, 9, 9, 4, 9, 9, 9, 9}
                            << Lines{"              變速球(1) ( 12.50%)",
                                     "              快速指叉球(7) ( 87.50%)"};
    // With the four inserted pitches the total is 32, so 1/32 is 3.125% and 3/32 is 9.375%, exact
    // in binary. Such ties go to the even digit, 3.12 and 9.38; a changed total would no longer
    // test this.
    std::vector<int> halves(28, 11);
    halves.insert(halves.begin() + 5, {1, 3, 3, 3});
    QTest::newRow("exact halves go to even")
        << halves
        << Lines{"              快速直球(1) ( 3.12%)", "              滑球(3) ( 9.38%)",
                 "              其他(28) ( 87.50%)"};
}

void tst_CountSituation::shares() {
    QFETCH(std::vector<int>, types);
    QFETCH(Lines, lines);
    PitchLog log;
    for (int type : types)
        play_and_next(log, named(in_play(type, 5), "甲"));
    const Lines report = CountSituationReport{}.display_step(log);
    Lines first = block(report, "第一球");
    first.erase(std::find(first.begin(), first.end(), "########"), first.end());
    QCOMPARE(first, lines);
}

void tst_CountSituation::paging_data() {
    QTest::addColumn<int>("pitchers");
    QTest::addColumn<Lines>("shown");
    QTest::newRow("three pitchers") << 3 << Lines{"甲", "乙", "丙", "甲", "乙"};
    QTest::newRow("one pitcher") << 1 << Lines{"甲", "甲", "甲"};
}

void tst_CountSituation::paging() {
    QFETCH(int, pitchers);
    QFETCH(Lines, shown);
    const Lines names = {"甲", "乙", "丙"};
    PitchLog log;
    for (int p = 0; p < pitchers; ++p) {
        // The log starts with its first pitcher in place, so a change is due before the second and
        // third alone.
        if (p > 0)
            change_pitcher(log);
        play_and_next(log, named(in_play(p + 1, 5), names[p]));
    }
    CountSituationReport report;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const Lines lines = report.display_step(log);
        QCOMPARE(lines.front(), "投手名字:" + shown[k]);
        QVERIFY(tallies_zero(report));
        // The number counts from 1 and already points at the next pitcher: with three of them, k =
        // 0 gives 1 % 3 + 1 = 2, and k = 2 wraps to 3 % 3 + 1 = 1.
        QCOMPARE(report.set_pitcher_no, static_cast<int>((k + 1) % pitchers + 1));
    }
}

// Every display step starts from zero tallies: a pitcher shown again has each of his pitches once.
void tst_CountSituation::showingAgainCountsEachPitchOnce() {
    PitchLog log;
    play_and_next(log, named(in_play(1, 5), "甲"));
    CountSituationReport report;
    const Lines once = report.display_step(log);
    // With one pitcher the second step shows him again; tallies left over from the first would
    // print 快速直球(2).
    QCOMPARE(report.display_step(log), once);
    play_and_next(log, in_play(1, 5));
    QCOMPARE(block(report.display_step(log), "第一球"),
             (Lines{"              快速直球(2) ( 100.00%)", "########",
                    "              中間中等高度球(2) ( 100.00%)"}));
}

void tst_CountSituation::codesOutOfRangeCountNowhere() {
    PitchLog log;
    log.pitch_n = 2;
    // 12 and 10 lie one above the highest type and position; 0 and -1 lie below the lowest. The
    // totals must stay at zero as well, since a pitch counted there alone would lower the other
    // shares.
    log.pitch_rec[0] = PitchRecord{12, 10, 1, 1, 1, 1};
    log.pitch_rec[1] = PitchRecord{0, -1, 1, 1, 1, 1};
    CountSituationReport report;
    for (int i = 0; i < 2; ++i)
        for (int s = 0; s < kSituations; ++s) {
            report.tally_ball(log, i, s);
            report.tally_pos(log, i, s);
        }
    QVERIFY(tallies_zero(report));
    // The highest valid codes, 11 and 9, do count. The tables are indexed by the code itself, so
    // they need at least 12 and 10 entries per situation.
    log.pitch_rec[0] = PitchRecord{11, 9, 1, 1, 1, 1};
    report.tally_ball(log, 0, full_count);
    report.tally_pos(log, 0, full_count);
    QCOMPARE(report.set_ball[full_count][11], 1);
    QCOMPARE(report.set_ball_total[full_count], 1);
    QCOMPARE(report.set_pos[full_count][9], 1);
    QCOMPARE(report.set_pos_total[full_count], 1);
}

void tst_CountSituation::fileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path"); // empty when the file cannot be created
    QTest::newRow("name") << "乙"
                          << "/g/r.txt配球表之2之乙.txt";
    QTest::newRow("empty name") << ""
                                << "/g/r.txt配球表之2之.txt";
    // Put into the path, the slash would make the rest of the name a file in another directory, so
    // the name is refused.
    QTest::newRow("slash") << "a/b"
                           << "";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
}

void tst_CountSituation::fileName() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    const std::string expected = "/g/r.txt配球表之2之" + name.toStdString() + ".txt";
    // Both outcomes are checked: a bad name that returns a path fails the comparison with the
    // empty string, and a good name that throws fails at path.isEmpty().
    try {
        QCOMPARE(count_situation_file_name("/g/r.txt", 2, name.toStdString()), path.toStdString());
    } catch (const CannotCreateFile& e) {
        QVERIFY(path.isEmpty());
        QCOMPARE(e.path(), expected);
        QCOMPARE(std::string(e.what()), "Cannot create file " + expected);
    }
}

QTEST_GUILESS_MAIN(tst_CountSituation)
#include "tst_count_situation.moc"
