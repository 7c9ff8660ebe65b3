// SPDX-License-Identifier: GPL-3.0-or-later
// Speeds: typed in km/h or mph and kept as whole km/h, the bounds a radar reading must keep, and the
// panel's figures (average, top and the drop of his most-thrown type) from a hand-made game.
#include "entry/pitch_entry.h"
#include "entry/speed.h"
#include "reports/pitcher_speed.h"
#include "support/game.h"

#include <QTest>

using namespace pitch;
using namespace pitch::testing;

Q_DECLARE_METATYPE(pitch::SpeedUnit)

namespace {

// A pitch of type `type` at `kmh` (0: not measured), a called ball so that no plate appearance ends
// early: each ends at the fourth ball and the next batter is called.
void throw_at(PitchLog& log, int type, std::int32_t kmh) {
    PitchInput in = named(P(type, 5, 2, 1), "甲");
    in.kmh = kmh;
    play_and_next(log, in);
}

} // namespace

class TestPitcherSpeed : public QObject {
    Q_OBJECT
  private slots:
    void typed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SpeedUnit>("unit");
        QTest::addColumn<int>("kmh"); // -1: refused
        QTest::newRow("empty: not measured") << "" << SpeedUnit::kmh << 0;
        QTest::newRow("km/h") << "140" << SpeedUnit::kmh << 140;
        QTest::newRow("lowest km/h") << "40" << SpeedUnit::kmh << 40;
        QTest::newRow("highest km/h") << "170" << SpeedUnit::kmh << 170;
        QTest::newRow("under the range") << "39" << SpeedUnit::kmh << -1;
        QTest::newRow("over the range") << "171" << SpeedUnit::kmh << -1;
        QTest::newRow("not a number") << "14a" << SpeedUnit::kmh << -1;
        QTest::newRow("mph converted") << "87" << SpeedUnit::mph << 140;
        QTest::newRow("lowest mph") << "25" << SpeedUnit::mph << 40;
        QTest::newRow("highest mph") << "105" << SpeedUnit::mph << 169;
        QTest::newRow("mph under") << "24" << SpeedUnit::mph << -1;
        QTest::newRow("mph over, a fine km/h") << "140" << SpeedUnit::mph << -1;
    }
    void typed() {
        QFETCH(QString, text);
        QFETCH(SpeedUnit, unit);
        QFETCH(int, kmh);
        const SpeedEntry e = parse_speed(text.toStdString(), unit);
        QCOMPARE(e.refused.empty(), kmh >= 0);
        if (kmh >= 0)
            QCOMPARE(e.kmh, kmh);
        else
            QVERIFY(QString::fromStdString(e.refused).contains(unit == SpeedUnit::mph ? "25–105 mph"
                                                                                      : "40–170 km/h"));
    }

    // Every whole mph a scorer may type comes back the same after it is kept in km/h.
    void mph_round_trip() {
        for (int mph = kMinMph; mph <= kMaxMph; ++mph) {
            const std::int32_t kmh = kmh_of_mph(mph);
            QVERIFY(kmh >= kMinKmh && kmh <= kMaxKmh);
            QCOMPARE(shown_speed(kmh, SpeedUnit::mph), mph);
        }
    }

    // The rules take a speed in range or none, and refuse any other with nothing recorded.
    void record_refuses_out_of_range() {
        PitchLog log;
        for (std::int32_t kmh : {39, 171, -5}) {
            PitchInput in = named(P(1, 5, 1, 1), "甲");
            in.kmh = kmh;
            QCOMPARE(record_pitch(log, in), RecordResult::bad_speed);
            QCOMPARE(log.pitch_n, 0);
        }
        throw_at(log, 1, 150);
        throw_at(log, 1, 0);
        QCOMPARE(log.pitch_kmh[0], 150);
        QCOMPARE(log.pitch_kmh[1], 0);
    }

    // Fastballs: ten at 140, five at 138, ten at 136 (the last ten average 4 under the first); curves
    // fewer, unmeasured pitches between: the figures are the fastball's.
    void figures_and_drop() {
        PitchLog log;
        for (int k = 0; k < 10; ++k)
            throw_at(log, 1, 140);
        throw_at(log, 2, 120);
        throw_at(log, 2, 118);
        throw_at(log, 3, 0);
        for (int k = 0; k < 5; ++k)
            throw_at(log, 1, 138);
        for (int k = 0; k < 9; ++k)
            throw_at(log, 1, 136);
        throw_at(log, 1, 0);
        throw_at(log, 1, 136);
        const SpeedFigures f = speed_figures(log, 1);
        QCOMPARE(f.type, 1);
        QCOMPARE(f.tally.measured, 25);
        QCOMPARE(f.tally.top, 140);
        QCOMPARE(f.tally.average(), 138); // (1400 + 690 + 1360) / 25 = 138
        QCOMPARE(f.drop_tenths, 40);
        QCOMPARE(QString::fromStdString(speed_text(f, SpeedUnit::kmh)), "球速 平均 138 最快 140 km/h");
        QCOMPARE(QString::fromStdString(drop_text(f, SpeedUnit::kmh)), "球速下降 4 km/h");
        QCOMPARE(QString::fromStdString(speed_text(f, SpeedUnit::mph)), "球速 平均 86 最快 87 mph");
    }

    void drop_needs_three_and_more_than_ten_data() {
        QTest::addColumn<QList<int>>("speeds");
        QTest::addColumn<bool>("dropping");
        QTest::newRow("ten alone compare nothing")
            << QList<int>{150, 150, 150, 150, 150, 140, 140, 140, 140, 140} << false;
        // First ten sum 1400 + the eleventh: last ten drop 140 → 137 once, then more.
        QList<int> small;
        for (int k = 0; k < 10; ++k)
            small << 140;
        for (int k = 0; k < 10; ++k)
            small << (k < 1 ? 139 : 137); // last ten: 139 + 9 × 137 = 1372: 2.8 under
        QTest::newRow("2.8 under is no drop") << small << false;
        QList<int> enough = small;
        enough.back() = 135; // 1370: 3.0 under
        QTest::newRow("3.0 under is a drop") << enough << true;
    }
    void drop_needs_three_and_more_than_ten() {
        QFETCH(QList<int>, speeds);
        QFETCH(bool, dropping);
        PitchLog log;
        for (int s : speeds)
            throw_at(log, 4, s);
        QCOMPARE(speed_figures(log, 1).dropping(), dropping);
    }

    void no_speed_no_text() {
        PitchLog log;
        throw_at(log, 1, 0);
        const SpeedFigures f = speed_figures(log, 1);
        QCOMPARE(f.type, 0);
        QVERIFY(speed_text(f, SpeedUnit::kmh).empty());
        QVERIFY(drop_text(f, SpeedUnit::kmh).empty());
    }
};

QTEST_GUILESS_MAIN(TestPitcherSpeed)
#include "tst_pitcher_speed.moc"
