// SPDX-License-Identifier: GPL-3.0-or-later
// The opponent's batters: the slot moving on, substitutions, the side a batter bats from, and the
// game's details, through the game's actions.
#include "actions.h"
#include "entry/batters.h"
#include "entry/batters_record.h"
#include "reports/pitcher_figures.h"
#include "text/dates.h"

#include <QTest>

using namespace pitch;
using namespace pitch::testing;

namespace {

const Batter kLefty{"12", "陳", 'L'}, kRighty{"7", "林", 'R'}, kSwitch{"3", "王", 'S'};

// Plays actions named by letters on a game whose lineup has a left-handed batter in slot 1, a right-
// handed one in 2 and a switch hitter in 3: s strike, b ball, n next batter, w walk (four balls, next),
// k strikeout (three strikes, next), 1-9 that slot up, L/R the side of the batter up, x the slot 1
// entry replaced by a right-handed pinch hitter, c change of pitcher, h the pitches from here thrown
// with the other hand (by a pitcher yet to pitch).
void play(Played& p, const QString& script, int hand = 2) {
    const auto take = [&p](const Action& a) {
        if (!p.game.apply(a).applied)
            qFatal("refused");
    };
    take(lineup_action(1, kLefty));
    take(lineup_action(2, kRighty));
    take(lineup_action(3, kSwitch));
    for (const QChar c : script) {
        const Action strike = pitch_of(P(1, 5, 1, 1), "甲", hand), ball = pitch_of(P(1, 5, 2, 1), "甲", hand);
        switch (c.toLatin1()) {
        case 's':
            take(strike);
            break;
        case 'b':
            take(ball);
            break;
        case 'n':
            take(kNext);
            break;
        case 'w':
            for (int i = 0; i < 4; ++i)
                take(ball);
            take(kNext);
            break;
        case 'k':
            for (int i = 0; i < 3; ++i)
                take(strike);
            take(kNext);
            break;
        case 'L':
        case 'R':
            take(side_action(c.toLatin1()));
            break;
        case 'x':
            take(lineup_action(1, kRighty));
            break;
        case 'c':
            take(kChange);
            break;
        case 'h':
            hand = 3 - hand;
            break;
        default:
            take(batter_up_action(c.digitValue()));
        }
    }
}

// "slot side" of each pitch, as "1L 1L 2R".
QString batters_of(const PitchLog& log) {
    QStringList out;
    for (int i = 0; i < log.pitch_n; ++i)
        out << QString("%1%2")
                   .arg(log.pitch_slot[i])
                   .arg(log.pitch_bat[i].bats ? QChar(log.pitch_bat[i].bats) : '-');
    return out.join(' ');
}

} // namespace

class tst_Batters : public QObject {
    Q_OBJECT
  private slots:
    void eachPitchKeepsItsBatter_data();
    void eachPitchKeepsItsBatter();
    void refusedEntries_data();
    void refusedEntries();
    void dates_data();
    void dates();
    void batterText();
    void splitsByTheBattersSide_data();
    void splitsByTheBattersSide();
    void battersRecord();
};

void tst_Batters::eachPitchKeepsItsBatter_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("hand"); // of the pitcher: 1 left, 2 right
    QTest::addColumn<QString>("pitches");
    QTest::addColumn<int>("slot_up");
    QTest::newRow("slots move on with the batters") << "kws" << 2 << "1L 1L 1L 2R 2R 2R 2R 3L" << 3;
    QTest::newRow("after slot 9 comes slot 1") << "9kk" << 2 << "9- 9- 9- 1L 1L 1L" << 2;
    QTest::newRow("a switch hitter against a right-hander bats left") << "3s" << 2 << "3L" << 3;
    QTest::newRow("a switch hitter against a left-hander bats right") << "3s" << 1 << "3R" << 3;
    QTest::newRow("a switch hitter turns round for a left-hander who comes in")
        << "3s chs chs" << 2 << "3L 3R 3L" << 3;
    QTest::newRow("a side chosen for a switch hitter holds over the change")
        << "3Rs chs" << 2 << "3R 3R" << 3;
    QTest::newRow("a batter of one side stays on it over the change") << "s chs" << 2 << "1L 1L" << 1;
    QTest::newRow("a pinch hitter before the first pitch bats now") << "xs" << 2 << "1R" << 1;
    QTest::newRow("a pinch hitter after the first pitch bats next time")
        << "sxssn1s" << 2 << "1L 1L 1L 1R" << 1;
    QTest::newRow("a side chosen holds for his plate appearance") << "Rsssn1s" << 2 << "1R 1R 1R 1L" << 1;
    QTest::newRow("a side chosen mid-way holds from then on") << "sRs" << 2 << "1L 1R" << 1;
    QTest::newRow("a side for a batter with no entry") << "5Ls" << 2 << "5L" << 5;
    QTest::newRow("the batter up set before his first pitch") << "7s" << 2 << "7-" << 7;
}

void tst_Batters::eachPitchKeepsItsBatter() {
    QFETCH(QString, script);
    QFETCH(int, hand);
    QFETCH(QString, pitches);
    QFETCH(int, slot_up);
    script.remove(' ');
    Played p;
    play(p, script, hand);
    QCOMPARE(batters_of(*p.log), pitches);
    QCOMPARE(p.log->slot_up, slot_up);
    // A replay from the actions gives the same batters.
    Played again;
    again.game.load(p.game.actions());
    QVERIFY(*again.log == *p.log);
}

void tst_Batters::refusedEntries_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("refused"); // false: quietly nothing
    QTest::newRow("slot 0") << lineup_action(0, kLefty) << true;
    QTest::newRow("slot 10") << lineup_action(10, kLefty) << true;
    QTest::newRow("bats X") << lineup_action(1, Batter{"1", "甲", 'X'}) << true;
    QTest::newRow("a name with a slash") << lineup_action(1, Batter{"1", "a/b", 'L'}) << true;
    QTest::newRow("the same entry again") << lineup_action(1, kLefty) << false;
    QTest::newRow("batter up slot 10") << batter_up_action(10) << true;
    QTest::newRow("the slot up already") << batter_up_action(1) << false;
    QTest::newRow("side S for a plate appearance") << side_action('S') << true;
    GameInfo bad_date;
    bad_date.date = "2026-02-30";
    QTest::newRow("no such day") << game_info_action(bad_date) << true;
    QTest::newRow("no details at all") << game_info_action({}) << false;
}

void tst_Batters::refusedEntries() {
    QFETCH(Action, action);
    QFETCH(bool, refused);
    Played p;
    play(p, "");
    const PitchLog before = *p.log;
    const ActionResult r = p.game.apply(action);
    QVERIFY(!r.applied);
    QCOMPARE(!r.refusal.empty(), refused);
    QVERIFY(*p.log == before);
}

void tst_Batters::dates_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("good");
    QTest::newRow("a day") << "2026-12-16" << true;
    QTest::newRow("29 February in a leap year") << "2024-02-29" << true;
    QTest::newRow("29 February otherwise") << "2026-02-29" << false;
    QTest::newRow("2000 was a leap year") << "2000-02-29" << true;
    QTest::newRow("1900 was not") << "1900-02-29" << false;
    QTest::newRow("month 13") << "2026-13-01" << false;
    QTest::newRow("day 0") << "2026-12-00" << false;
    QTest::newRow("slashes") << "2026/12/16" << false;
    QTest::newRow("short") << "2026-1-6" << false;
    QTest::newRow("letters") << "2026-1a-16" << false;
}

void tst_Batters::dates() {
    QFETCH(QString, date);
    QFETCH(bool, good);
    QCOMPARE(date_problem(date.toStdString()).empty(), good);
}

void tst_Batters::batterText() {
    QCOMPARE(QString::fromStdString(batter_text(3, kRighty)), QString("第 3 棒 7 林 右打"));
    QCOMPARE(QString::fromStdString(batter_text(5, {})), QString("第 5 棒"));
    QCOMPARE(QString::fromStdString(batter_text(9, Batter{"", "王", 'S'})), QString("第 9 棒 王 兩打"));
}

void tst_Batters::splitsByTheBattersSide_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("no pitch") << ""
                              << "0 球 好球率 -"
                              << "0 球 好球率 -";
    // 1L three strikes, 2R four balls, 3 (switch, against a right-hander) one strike.
    QTest::newRow("by the lineup") << "kws"
                                   << "4 球 好球率 100.0%"
                                   << "4 球 好球率 0.0%";
    QTest::newRow("a batter of unknown side counts in neither") << "9s"
                                                                << "0 球 好球率 -"
                                                                << "0 球 好球率 -";
    QTest::newRow("a side chosen counts") << "sRbb"
                                          << "1 球 好球率 100.0%"
                                          << "2 球 好球率 0.0%";
    QTest::newRow("only the pitcher's own") << "kcw"
                                            << "0 球 好球率 -"
                                            << "4 球 好球率 0.0%";
}

void tst_Batters::splitsByTheBattersSide() {
    QFETCH(QString, script);
    QFETCH(QString, left);
    QFETCH(QString, right);
    Played p;
    play(p, script);
    const PitcherFigures f = pitcher_figures(*p.log, p.log->pitcher_no);
    QCOMPARE(QString::fromStdString(split_text(f.vs_left)), left);
    QCOMPARE(QString::fromStdString(split_text(f.vs_right)), right);
    // Every pitch of these games crosses the middle of the zone: each map holds its side's pitches there.
    const int middle = 4;
    QCOMPARE(zone_counts(f, SideFilter::all)[middle], f.pitches);
    QCOMPARE(zone_counts(f, SideFilter::left)[middle], f.vs_left.pitches);
    QCOMPARE(zone_counts(f, SideFilter::right)[middle], f.vs_right.pitches);
}

// Each plate appearance under its slot, with its inning, pitcher, pitches and how it ended.
void tst_Batters::battersRecord() {
    Played p;
    play(p, "kwsb");
    QStringList lines;
    for (const std::string& l : batters_record(*p.log))
        lines << QString::fromStdString(l);
    const QStringList head = lines.mid(0, 13);
    QCOMPARE(head, (QStringList{"第 1 棒", "  第 1 棒 12 陳 左打  第 1 局  投手 甲：三振",
                                "    1. 快速直球 中間中等高度球 好球", "    2. 快速直球 中間中等高度球 好球",
                                "    3. 快速直球 中間中等高度球 好球", "第 2 棒",
                                "  第 2 棒 7 林 右打  第 1 局  投手 甲：四壞球保送",
                                "    4. 快速直球 中間中等高度球 壞球", "    5. 快速直球 中間中等高度球 壞球",
                                "    6. 快速直球 中間中等高度球 壞球", "    7. 快速直球 中間中等高度球 壞球",
                                "第 3 棒", "  第 3 棒 3 王 左打  第 1 局  投手 甲：打席中"}));
    QCOMPARE(lines.size(), 13 + 2 + 6); // his two pitches, then slots 4 to 9 with no plate appearance
}

QTEST_GUILESS_MAIN(tst_Batters)
#include "tst_batters.moc"
