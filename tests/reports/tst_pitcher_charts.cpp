// SPDX-License-Identifier: GPL-3.0-or-later
// The trend charts' data from a hand-counted game of two pitchers, the second coming in mid-inning: the
// speeds by type, the strike rate over his last 15 pitches as the window fills and slides, and the
// pitches in each inning.
#include "reports/pitcher_charts.h"
#include "support/game.h"

#include <QTest>
#include <map>

using namespace pitch;
using namespace pitch::testing;

namespace {

// Called strikes (S) and balls (B) only, so a plate appearance ends at the third strike or the fourth
// ball; P brings in a new pitcher. Each pitch is a fastball unless `types` gives another, measured where
// `speeds` gives a speed (both keyed by the game's pitch number from 1).
void score(PitchLog& log, const char* pitches, std::map<int, int> types = {},
           std::map<int, int> speeds = {}) {
    bool first = true;
    for (const char* c = pitches; *c; ++c) {
        if (*c == ' ')
            continue;
        if (*c == 'P') {
            change_pitcher(log);
            first = true;
            continue;
        }
        const int n = log.pitch_n + 1;
        PitchInput in = P(types.contains(n) ? types[n] : 1, 5, *c == 'S' ? 1 : 2, 1);
        in.kmh = speeds.contains(n) ? speeds[n] : 0;
        if (first)
            in = named(in, "投手" + std::to_string(log.pitcher_no));
        play_and_next(log, in);
        first = false;
    }
}

// 甲: the 1st inning, K, walk, K, K (14 pitches); the 2nd, walk, K (8 pitches); 乙 comes in with one out:
// walk, K, K (10 pitches), and a strike in the 3rd.
PitchLog hand_counted() {
    PitchLog log;
    score(log, "SSS BBBB SBSS SSS  BSBBB SSS  P BBBB SSS SSS  S", {{2, 3}, {20, 2}}, // a slider, a curve
          {{1, 140}, {2, 125}, {3, 138}, {12, 135}, {20, 112}});                     // the rest not measured
    return log;
}

} // namespace

class TestPitcherCharts : public QObject {
    Q_OBJECT
  private slots:
    // Each type its own series, ordered by type code whatever came first; unmeasured pitches left out
    // but still counted in his pitch numbers.
    void speeds_by_type() {
        const PitchLog log = hand_counted();
        const PitcherCharts c = pitcher_charts(log, 1);
        QVERIFY(c.measured());
        const std::vector<SpeedSeries> expected{
            {1, {{1, 140}, {3, 138}, {12, 135}}}, {2, {{20, 112}}}, {3, {{2, 125}}}};
        QCOMPARE(c.speeds, expected);
        QVERIFY(!pitcher_charts(log, 2).measured());
    }

    void strike_rate_data() {
        QTest::addColumn<int>("pitcher");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("strikes");
        QTest::addColumn<int>("pitches");
        QTest::newRow("his first pitch") << 1 << 1 << 1 << 1;
        QTest::newRow("window filling") << 1 << 4 << 3 << 4;
        QTest::newRow("one short of full") << 1 << 14 << 9 << 14;
        QTest::newRow("full at 15") << 1 << 15 << 9 << 15;
        QTest::newRow("first pitch slides out") << 1 << 16 << 9 << 15;
        QTest::newRow("two slid out") << 1 << 17 << 8 << 15;
        QTest::newRow("his last") << 1 << 22 << 10 << 15;
        QTest::newRow("reliever starts his own window") << 2 << 1 << 0 << 1;
        QTest::newRow("reliever's last") << 2 << 11 << 7 << 11;
    }
    void strike_rate() {
        QFETCH(int, pitcher);
        QFETCH(int, number);
        QFETCH(int, strikes);
        QFETCH(int, pitches);
        const PitchLog log = hand_counted();
        const PitcherCharts c = pitcher_charts(log, pitcher);
        QCOMPARE(c.strike_rate.size(), std::size_t(pitcher == 1 ? 22 : 11));
        const RatePoint& r = c.strike_rate[static_cast<std::size_t>(number - 1)];
        QCOMPARE(r.number, number);
        QCOMPARE(r.strikes, strikes);
        QCOMPARE(r.pitches, pitches);
    }

    // The inning of the change counts for both, each his own pitches.
    void pitches_per_inning() {
        const PitchLog log = hand_counted();
        QCOMPARE(pitcher_charts(log, 1).innings, (std::vector<InningCount>{{1, 14}, {2, 8}}));
        QCOMPARE(pitcher_charts(log, 2).innings, (std::vector<InningCount>{{2, 10}, {3, 1}}));
        const PitcherCharts none = pitcher_charts(log, 3);
        QVERIFY(none.strike_rate.empty() && none.innings.empty() && !none.measured());
    }
};

QTEST_APPLESS_MAIN(TestPitcherCharts)
#include "tst_pitcher_charts.moc"
