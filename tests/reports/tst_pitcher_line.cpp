// SPDX-License-Identifier: GPL-3.0-or-later
// The pitcher's line from hand-scored plate appearances: what counts as a strikeout, a walk, a first-pitch
// strike won, a ground or fly ball, and the outs (innings) he recorded, runner outs and inning ends
// included.
#include "reports/pitcher_line.h"
#include "support/game.h"

#include <QTest>

using namespace pitch;
using namespace pitch::testing;

namespace {

// One letter a pitch, as a scorer's shorthand; P brings in a new pitcher, R is a runner out.
PitchInput pitch_of(char c) {
    switch (c) {
    case 's':
        return P(1, 5, 1, 1); // called strike
    case 'b':
        return P(1, 1, 2, 1); // ball
    case 'i':
        return P(1, 9, 3, 1); // intentional ball
    case 'w':
        return P(3, 7, 1, 2); // swing and miss
    case 'f':
        return P(1, 5, 1, 3); // foul
    case 'k':
        return P(1, 5, 1, 8, 2, 5); // bunt failed after two strikes
    case 'h':
        return P(1, 3, 2, 12); // hit by pitch
    case 'g':
        return P(1, 4, 1, 5, 2, 4); // grounder, forced out
    case 'o':
        return P(1, 6, 1, 4, 3, 2); // fly ball caught
    case 'n':
        return P(1, 6, 1, 4, 4, 3); // line drive caught
    case 'd':
        return P(1, 4, 1, 6, 3, 4); // grounder into a double play
    case 'y':
        return P(1, 6, 1, 9, 4, 2); // sacrifice fly
    case '1':
        return P(1, 4, 1, 13, 1 + 1, 4); // infield hit on the ground
    case '2':
        return P(1, 5, 1, 14, 3, 3); // outfield hit, a liner
    case 'r':
        return P(1, 6, 1, 15, 3, 2); // home run
    case 'e':
        return P(1, 4, 1, 10, 2, 4); // on by an error, grounder
    case 'u':
        return P(1, 4, 1, 5, 3, 5); // bunt, forced out
    }
    qFatal("no pitch '%c'", c);
}

void score(PitchLog& log, const char* pitches) {
    bool first = true;
    for (const char* c = pitches; *c; ++c) {
        if (*c == ' ')
            continue;
        if (*c == 'P')
            change_pitcher(log), first = true;
        else if (*c == 'R')
            runner_out(log);
        else
            play_and_next(log, first ? named(pitch_of(*c), "投手" + std::to_string(log.pitcher_no))
                                     : pitch_of(*c)),
                first = false;
    }
}

// "IP BF K KL BB IBB HBP H FPS WON BIP GB FB"
QString summary(const PitcherLine& l) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13")
        .arg(QString::fromStdString(innings_text(l.outs)))
        .arg(l.batters)
        .arg(l.strikeouts)
        .arg(l.strikeouts_looking)
        .arg(l.walks)
        .arg(l.intentional_walks)
        .arg(l.hit_by_pitch)
        .arg(l.hits)
        .arg(l.first_pitch_strikes)
        .arg(l.won_after_first_strike)
        .arg(l.balls_in_play)
        .arg(l.ground_balls)
        .arg(l.fly_balls);
}

} // namespace

class TestPitcherLine : public QObject {
    Q_OBJECT
  private slots:
    void plate_appearances_data() {
        QTest::addColumn<QString>("pitches");
        QTest::addColumn<QString>("line"); // IP BF K KL BB IBB HBP H FPS WON BIP GB FB
        QTest::newRow("struck out swinging, first pitch a strike, won") << "s f w"
                                                                        << "0.1 1 1 0 0 0 0 0 1 1 0 0 0";
        QTest::newRow("struck out looking") << "b w w s"
                                            << "0.1 1 1 1 0 0 0 0 0 0 0 0 0";
        QTest::newRow("fouls never make the third strike") << "s s f f f s"
                                                           << "0.1 1 1 1 0 0 0 0 1 1 0 0 0";
        QTest::newRow("bunt failed after two strikes") << "s w k"
                                                       << "0.1 1 1 0 0 0 0 0 1 1 0 0 0";
        QTest::newRow("walk on the fourth ball") << "b s b b b"
                                                 << "0.0 1 0 0 1 0 0 0 0 0 0 0 0";
        QTest::newRow("intentional walk") << "i i i i"
                                          << "0.0 1 0 0 1 1 0 0 0 0 0 0 0";
        QTest::newRow("ball four intentional after balls") << "b b b i"
                                                           << "0.0 1 0 0 1 1 0 0 0 0 0 0 0";
        QTest::newRow("hit by pitch at three balls is no walk") << "b b b h"
                                                                << "0.0 1 0 0 0 0 1 0 0 0 0 0 0";
        QTest::newRow("first-pitch strike, then a hit: not won") << "s 2"
                                                                 << "0.0 1 0 0 0 0 0 1 1 0 1 0 1";
        QTest::newRow("first pitch put in play is a first-pitch strike") << "g"
                                                                         << "0.1 1 0 0 0 0 0 0 1 1 1 1 0";
        QTest::newRow("infield hit on the ground") << "b 1"
                                                   << "0.0 1 0 0 0 0 0 1 0 0 1 1 0";
        QTest::newRow("home run is a fly ball and a hit") << "r"
                                                          << "0.0 1 0 0 0 0 0 1 1 0 1 0 1";
        QTest::newRow("line drive caught: fly ball, out") << "b n"
                                                          << "0.1 1 0 0 0 0 0 0 0 0 1 0 1";
        QTest::newRow("sacrifice fly is an out") << "s y"
                                                 << "0.1 1 0 0 0 0 0 0 1 1 1 0 1";
        QTest::newRow("on by an error: in play, no out") << "e"
                                                         << "0.0 1 0 0 0 0 0 0 1 0 1 1 0";
        QTest::newRow("bunt in play is neither ground nor fly") << "u"
                                                                << "0.1 1 0 0 0 0 0 0 1 1 1 0 0";
        QTest::newRow("double play: two outs") << "b b d"
                                               << "0.2 1 0 0 0 0 0 0 0 0 1 1 0";
        QTest::newRow("runner out during the plate appearance") << "b R s w s"
                                                                << "0.2 1 1 1 0 0 0 0 0 0 0 0 0";
    }
    void plate_appearances() {
        QFETCH(QString, pitches);
        QFETCH(QString, line);
        PitchLog log;
        score(log, pitches.toUtf8().constData());
        QCOMPARE(summary(pitcher_line(log, 1)), line);
    }

    // A hand-scored game of two pitchers: the starter's first inning ends on a runner out's help, his
    // second on a double play; he leaves with one out in the third.
    void innings_over_a_game() {
        PitchLog log;
        // 1st: K swinging, walk, runner out, fly out. 2nd: single, K looking, double play.
        score(log, "s w w  b b b b  R  o  2  s s s  d");
        // 3rd: ground out; the reliever: intentional walk, fly out, K swinging.
        score(log, "b g  P  i i i i  s o  s s w");
        const std::vector<PitcherLine> lines = pitcher_lines(log);
        QCOMPARE(lines.size(), std::size_t(2));
        QCOMPARE(lines[0].pitcher, std::string("投手1"));
        QCOMPARE(summary(lines[0]), QStringLiteral("2.1 7 2 1 1 0 0 1 5 4 4 2 2"));
        QCOMPARE(lines[1].pitcher, std::string("投手2"));
        QCOMPARE(summary(lines[1]), QStringLiteral("0.2 3 1 0 1 1 0 0 2 2 1 0 1"));
    }

    void last_pitch_pending_and_after_next_batter() {
        // Third strike thrown, 下一位 not pressed: the out counts already, and only once after it.
        PitchLog log;
        play(log, named(P(1, 5, 1, 1), "甲"));
        play(log, P(1, 5, 1, 1));
        play(log, P(1, 5, 1, 2));
        QCOMPARE(pitcher_line(log, 1).outs, 1);
        next_batter(log);
        QCOMPARE(pitcher_line(log, 1).outs, 1);
        // A runner out before the new pitcher's first pitch is the last pitch's pitcher's.
        change_pitcher(log);
        runner_out(log);
        QCOMPARE(pitcher_line(log, 1).outs, 2);
    }

    void innings_data() {
        QTest::addColumn<int>("outs");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0.0";
        QTest::newRow("two outs") << 2 << "0.2";
        QTest::newRow("five and two") << 17 << "5.2";
        QTest::newRow("nine whole") << 27 << "9.0";
    }
    void innings() {
        QFETCH(int, outs);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(innings_text(outs)), text);
    }

    void csv_rows() {
        PitchLog log;
        score(log, "s w w P b n");
        log.pitcher_name[2] = "林,二"; // a comma is quoted
        const std::string csv = pitcher_lines_csv(log);
        QCOMPARE(QByteArray::fromStdString(csv),
                 QByteArray("pitcher,innings,batters,strikeouts,strikeouts_looking,walks,intentional_walks,"
                            "hit_by_pitch,hits,first_pitch_strikes,ground_balls,fly_balls\r\n") +
                     QByteArray("投手1,0.1,1,1,0,0,0,0,0,1,0,0\r\n\"林,二\",0.1,1,0,0,0,0,0,0,0,0,1\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPitcherLine)
#include "tst_pitcher_line.moc"
