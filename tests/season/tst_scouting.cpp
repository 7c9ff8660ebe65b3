// SPDX-License-Identifier: GPL-3.0-or-later
// What one pitch to a batter counts in his results: the swings, balls in play and the pitch that made a
// strikeout or a walk, for the results that are easy to count wrong.
#include "season/scouting.h"

#include <QTest>

using namespace pitch;

// The test data table keeps its values in QVariant, so both types must be declared before
// addColumn and QFETCH name them.
Q_DECLARE_METATYPE(pitch::ResultTally)
Q_DECLARE_METATYPE(pitch::PitchRecord)

class tst_Scouting : public QObject {
    Q_OBJECT
  private slots:
    void onePitch_data();
    void onePitch();
};

void tst_Scouting::onePitch_data() {
    QTest::addColumn<PitchRecord>("rec");
    QTest::addColumn<int>("strikes");
    QTest::addColumn<int>("balls");
    QTest::addColumn<ResultTally>("counted");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("in_play");
    // Foul differs from called only in the fourth value, the status, and ball only in the third,
    // strike or ball. The strikes and balls of a row are the count before the pitch.
    const PitchRecord called{1, 5, 1, 1, 1, 1}, foul{1, 5, 1, 3, 1, 1}, ball{1, 5, 2, 1, 1, 1};
    QTest::newRow("a called third strike")
        << called << 2 << 0 << ResultTally{.pitches = 1, .strikes = 1, .strikeouts = 1} << "三振" << false;
    QTest::newRow("a foul at two strikes is no strikeout")
        << foul << 2 << 0 << ResultTally{.pitches = 1, .strikes = 1, .swings = 1, .fouls = 1}
        << "未完（跑壘員出局）" << false;
    // At two strikes status 8 makes a strikeout where status 3 above does not, and the expected
    // tally puts it under strikeouts, not fouls.
    QTest::newRow("a bunt foul at two strikes")
        << PitchRecord{1, 5, 1, 8, 2, 5} << 2 << 1
        << ResultTally{.pitches = 1, .strikes = 1, .swings = 1, .strikeouts = 1} << "兩好球後觸擊失敗"
        << false;
    QTest::newRow("ball four") << ball << 1 << 3 << ResultTally{.pitches = 1, .balls = 1, .walks = 1}
                               << "四壞球保送" << false;
    QTest::newRow("an intentional ball four")
        << PitchRecord{1, 5, 3, 1, 1, 1} << 0 << 3 << ResultTally{.pitches = 1, .balls = 1, .walks = 1}
        << "四壞球保送" << false;
    // Three balls came before, so this is a fourth ball too, yet no walk is expected: the status
    // must decide, not the count alone.
    QTest::newRow("hit by a pitch is no walk")
        << PitchRecord{1, 5, 2, 12, 1, 1} << 0 << 3 << ResultTally{.pitches = 1, .balls = 1} << "觸身球上壘"
        << false;
    QTest::newRow("a home run")
        << PitchRecord{1, 5, 1, 15, 5, 2} << 0 << 0
        << ResultTally{.pitches = 1, .strikes = 1, .swings = 1, .in_play = 1, .hits = 1} << "全壘打" << true;
    QTest::newRow("a double play") << PitchRecord{1, 5, 1, 6, 2, 4} << 1 << 1
                                   << ResultTally{.pitches = 1, .strikes = 1, .swings = 1, .in_play = 1}
                                   << "雙殺打" << true;
}

void tst_Scouting::onePitch() {
    QFETCH(PitchRecord, rec);
    QFETCH(int, strikes);
    QFETCH(int, balls);
    QFETCH(ResultTally, counted);
    QFETCH(QString, ending);
    QFETCH(bool, in_play);
    PlateAppearance pa;
    ScoutPitch p;
    p.rec = rec;
    p.strikes_before = strikes;
    p.balls_before = balls;
    // An intentional ball carries count code 0 whatever the count; the others get the code of the
    // count before the pitch.
    p.count_code = rec.gb == gb_code::intentional ? 0 : count_situation_code(strikes, balls);
    pa.pitches = {p};
    const BatterScouting s = scout_batter(std::span(&pa, 1));
    QCOMPARE(s.total, counted);
    // The record of each row begins with pitch type 1, so the single pitch must land in the first
    // entry and equal the total.
    QCOMPARE(s.by_type[0], counted);
    QCOMPARE(QString::fromStdString(ending_of(pa)), ending);
    QCOMPARE(s.in_play.size(), std::size_t(in_play ? 1 : 0));
}

QTEST_GUILESS_MAIN(tst_Scouting)
#include "tst_scouting.moc"
