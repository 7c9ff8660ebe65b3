// SPDX-License-Identifier: GPL-3.0-or-later
// The spray chart's data: how a pitch's codes make a mark, which sector a spot lies in, which balls a
// filter keeps from a hand-counted game, and the placement that keeps marks of one sector apart; the
// 擊球分布圖 window's choices and picture; the zone map's counts by type, count and result.
#include "entry/pitch_entry.h"
#include "log/codes.h"
#include "reports/Unit_spray.h"
#include "reports/Unit_zone.h"
#include "reports/pitcher_figures.h"
#include "reports/spray.h"
#include "support/child.h"
#include "support/game.h"
#include "support/modal.h"
#include "ui/zone_map.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace pitch;
using namespace pitch::testing;

Q_DECLARE_METATYPE(pitch::SprayOutcome)
Q_DECLARE_METATYPE(pitch::SideFilter)

namespace {

constexpr int kLeft = 2, kCenter = 3, kRight = 4, kBehind = 5;

PitchInput spotted(PitchInput in, FieldSpot spot) {
    in.spot = spot;
    return in;
}

// Two pitchers, seven balls in play and a foul hit to right, counted by hand:
//   slot  side  pitcher  result                 direction  trajectory
//   1     L     1        outfield hit           左         高飛
//   2     R     1        fly out (spot 10,350)  中間       高飛
//   3     L     1        foul, then error       右         平飛, then 滾地
//   4     R     1        force out              左         滾地
//   5     L     1        infield hit            中間       短打
//   6     R     2        outfield hit           左         高飛
//   7     L     2        ball, fielder's choice 左         滾地
PitchLog hand_counted_game() {
    PitchLog log;
    for (int s = 1; s <= kLineupSlots; ++s)
        log.lineup[static_cast<std::size_t>(s)] = Batter{std::to_string(s), {}, s % 2 ? 'L' : 'R'};
    const auto hit = [&](PitchInput in) { play_and_next(log, named(in, log.pitcher_no == 1 ? "甲" : "乙")); };
    hit(P(1, 5, 1, status::outfield_hit, kLeft, 2));
    hit(spotted(P(1, 5, 1, status::fly_out, kCenter, 2), FieldSpot{10, 350, true}));
    hit(P(3, 5, 1, status::foul, kRight, 3));
    hit(P(3, 5, 1, status::error, kRight, 4));
    hit(P(1, 5, 1, status::force_out, kLeft, 4));
    hit(P(1, 5, 1, status::infield_hit, kCenter, 5));
    if (!change_pitcher(log))
        qFatal("no pitcher number left");
    hit(P(1, 5, 1, status::outfield_hit, kLeft, 2));
    hit(P(1, 5, 2, status::no_swing));
    hit(P(1, 5, 1, status::fielders_choice, kLeft, 4));
    return log;
}

// One pitcher, two batters (left, then right), eight pitches counted by hand:
//   pitch  type      location  count before  situation  what it did
//   1      slider    1         0-0           first      swing and miss
//   2      fastball  5         1-0           ahead      ball
//   3      slider    1         1-1           even       called strike
//   4      slider    9         2-1           ahead      outfield hit
//   5      slider    1         0-0           first      ball
//   6      slider    1         0-1 (ball)    behind     ball
//   7      slider    1         0-2 (balls)   behind     swing and miss
//   8      fastball  5         1-2           behind     fly out
PitchLog zone_game() {
    PitchLog log;
    log.lineup[1].bats = 'L';
    log.lineup[2].bats = 'R';
    for (const PitchInput& in :
         {P(3, 1, 1, status::swing_miss), P(1, 5, 2, status::no_swing), P(3, 1, 1, status::no_swing),
          P(3, 9, 1, status::outfield_hit, 3, 2), P(3, 1, 2, status::no_swing), P(3, 1, 2, status::no_swing),
          P(3, 1, 1, status::swing_miss), P(1, 5, 1, status::fly_out, 3, 2)})
        play_and_next(log, named(in, "甲"));
    return log;
}

} // namespace

class TestSpray : public QObject {
    Q_OBJECT
  private slots:
    void markFromCodes_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("trajectory");
        QTest::addColumn<int>("result");
        QTest::addColumn<SprayOutcome>("outcome");
        QTest::newRow("outfield hit") << kLeft << 2 << int(status::outfield_hit) << SprayOutcome::hit;
        QTest::newRow("home run") << kCenter << 2 << int(status::home_run) << SprayOutcome::hit;
        QTest::newRow("infield hit bunted")
            << kBehind << int(kBunt) << int(status::infield_hit) << SprayOutcome::hit;
        QTest::newRow("error") << kRight << 4 << int(status::error) << SprayOutcome::error;
        QTest::newRow("fly out") << kCenter << 2 << int(status::fly_out) << SprayOutcome::out;
        QTest::newRow("double play") << kLeft << 4 << int(status::double_play) << SprayOutcome::out;
        QTest::newRow("sacrifice fly") << kRight << 2 << int(status::sac_fly) << SprayOutcome::out;
        QTest::newRow("fielder's choice") << kLeft << 4 << int(status::fielders_choice) << SprayOutcome::out;
        QTest::newRow("foul with a direction") << kRight << 3 << int(status::foul) << SprayOutcome::none;
        QTest::newRow("called strike")
            << int(kNone) << int(kNone) << int(status::no_swing) << SprayOutcome::none;
        QTest::newRow("a hit without a direction")
            << int(kNone) << 2 << int(status::outfield_hit) << SprayOutcome::none;
        QTest::newRow("a code out of the tables")
            << 9 << 2 << int(status::outfield_hit) << SprayOutcome::none;
    }
    void markFromCodes() {
        QFETCH(int, direction);
        QFETCH(int, trajectory);
        QFETCH(int, result);
        QFETCH(SprayOutcome, outcome);
        const SprayMark m = spray_mark(direction, trajectory, result, FieldSpot{});
        QCOMPARE(m.outcome, outcome);
        QCOMPARE(m.in_play(), outcome != SprayOutcome::none);
    }

    void sectorOfSpot_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("sector");
        QTest::newRow("straight away center") << 0 << 400 << kCenter;
        QTest::newRow("left-center gap") << -150 << 300 << kLeft;
        QTest::newRow("right-center gap") << 150 << 300 << kRight;
        QTest::newRow("just inside center, left side") << -40 << 300 << kCenter;
        QTest::newRow("down the left field line") << -200 << 200 << kLeft;
        QTest::newRow("foul beside first base") << 120 << 40 << kRight;
        QTest::newRow("behind home plate") << 20 << -30 << kBehind;
        QTest::newRow("home plate itself") << 0 << 0 << kCenter;
    }
    void sectorOfSpot() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, sector);
        QCOMPARE(sector_of(FieldSpot{x, y, true}), sector);
    }

    // Each row: a filter and, in the balls it keeps, how many ended as hits, outs and errors and how
    // many went left, center and right.
    void gameByFilter_data() {
        QTest::addColumn<int>("pitcher");
        QTest::addColumn<int>("slot");
        QTest::addColumn<SideFilter>("side");
        QTest::addColumn<QList<int>>("outcomes"); // hits, outs, errors
        QTest::addColumn<QList<int>>("sectors");  // left, center, right, behind
        QTest::newRow("the whole game")
            << 0 << 0 << SideFilter::all << QList<int>{3, 3, 1} << QList<int>{4, 2, 1, 0};
        QTest::newRow("first pitcher")
            << 1 << 0 << SideFilter::all << QList<int>{2, 2, 1} << QList<int>{2, 2, 1, 0};
        QTest::newRow("second pitcher")
            << 2 << 0 << SideFilter::all << QList<int>{1, 1, 0} << QList<int>{2, 0, 0, 0};
        QTest::newRow("left-handed batters")
            << 0 << 0 << SideFilter::left << QList<int>{2, 1, 1} << QList<int>{2, 1, 1, 0};
        QTest::newRow("right-handed batters")
            << 0 << 0 << SideFilter::right << QList<int>{1, 2, 0} << QList<int>{2, 1, 0, 0};
        QTest::newRow("third batter: the foul is not in play")
            << 0 << 3 << SideFilter::all << QList<int>{0, 0, 1} << QList<int>{0, 0, 1, 0};
        QTest::newRow("second pitcher to the first slot")
            << 2 << 1 << SideFilter::all << QList<int>{0, 0, 0} << QList<int>{0, 0, 0, 0};
    }
    void gameByFilter() {
        QFETCH(int, pitcher);
        QFETCH(int, slot);
        QFETCH(SideFilter, side);
        QFETCH(QList<int>, outcomes);
        QFETCH(QList<int>, sectors);
        const PitchLog log = hand_counted_game();
        QList<int> by_outcome(3), by_sector(4);
        for (const SprayMark& m : spray_marks(log, SprayFilter{pitcher, slot, side})) {
            ++by_outcome[static_cast<int>(m.outcome) - 1];
            ++by_sector[m.direction - kLeft];
            // A mark without a spot is drawn in its own sector; one with a spot where it was marked.
            if (m.spot.set) {
                QCOMPARE(QPointF(m.x, m.y), QPointF(m.spot.x, m.spot.y));
            } else {
                QCOMPARE(sector_of(FieldSpot{int(std::lround(m.x)), int(std::lround(m.y)), true}),
                         m.direction);
            }
        }
        QCOMPARE(by_outcome, outcomes);
        QCOMPARE(by_sector, sectors);
    }

    // Each row: the choices, then the cells 1, 5 and 9 (inside low, middle, outside high) and the
    // pitches in cell 1 whatever they did.
    void zoneByFilter_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<int>("of");
        QTest::newRow("everything") << 0 << 0 << -1 << 0 << QList<int>{5, 2, 1} << 5;
        QTest::newRow("sliders") << 0 << 3 << -1 << 0 << QList<int>{5, 0, 1} << 5;
        QTest::newRow("sliders when behind") << 0 << 3 << 2 << 0 << QList<int>{2, 0, 0} << 2;
        QTest::newRow("sliders when behind, missed") << 0 << 3 << 2 << 1 << QList<int>{1, 0, 0} << 2;
        QTest::newRow("swings and misses") << 0 << 0 << -1 << 1 << QList<int>{2, 0, 0} << 5;
        QTest::newRow("called strikes") << 0 << 0 << -1 << 2 << QList<int>{1, 0, 0} << 5;
        QTest::newRow("balls") << 0 << 0 << -1 << 3 << QList<int>{2, 1, 0} << 5;
        QTest::newRow("in play") << 0 << 0 << -1 << 4 << QList<int>{0, 1, 1} << 5;
        QTest::newRow("hits") << 0 << 0 << -1 << 5 << QList<int>{0, 0, 1} << 5;
        QTest::newRow("left-handed batters") << 1 << 0 << -1 << 0 << QList<int>{2, 1, 1} << 2;
        QTest::newRow("first pitches") << 0 << 0 << 0 << 0 << QList<int>{2, 0, 0} << 2;
        QTest::newRow("ahead") << 0 << 0 << 1 << 0 << QList<int>{0, 1, 1} << 0;
        QTest::newRow("even") << 0 << 0 << 3 << 0 << QList<int>{1, 0, 0} << 1;
        QTest::newRow("full count: none") << 0 << 0 << 4 << 0 << QList<int>{0, 0, 0} << 0;
        QTest::newRow("fastballs to the right-handed batter")
            << 2 << 1 << -1 << 0 << QList<int>{0, 1, 0} << 0;
    }
    void zoneByFilter() {
        QFETCH(int, side);
        QFETCH(int, type);
        QFETCH(int, situation);
        QFETCH(int, result);
        QFETCH(QList<int>, cells);
        QFETCH(int, of);
        const PitcherFigures f = pitcher_figures(zone_game(), 1);
        const ZoneCounts z =
            zone_counts(f, ZoneFilter{static_cast<SideFilter>(side), type, situation, result});
        QCOMPARE((QList<int>{z.counts[0], z.counts[4], z.counts[8]}), cells);
        QCOMPARE(z.of[0], of);
        // Without a choice beyond the side, the counts are the side's map as it always was.
        if (type == 0 && situation == -1 && result == 0)
            QCOMPARE(z.counts, zone_counts(f, static_cast<SideFilter>(side)));
    }

    // The boxes never take the keyboard; what they choose is the filter, and the map shows its shares.
    void zoneFilterBoxes() {
        QWidget parent;
        const ZoneFilterBoxes boxes = make_zone_filters(&parent);
        for (QComboBox* box : boxes.all())
            QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        boxes.type->setCurrentIndex(3);   // 滑球
        boxes.count->setCurrentIndex(3);  // 球數落後
        boxes.result->setCurrentIndex(1); // 揮棒落空
        const ZoneFilter filter = boxes.filter();
        QCOMPARE(filter.ball, 3);
        QCOMPARE(filter.situation, 2);
        QCOMPARE(filter.result, 1);
        QCOMPARE(zone_filter_text(filter), QString("全部，滑球，球數落後，揮棒落空"));
        ZoneMap map;
        show_zone(&map, pitcher_figures(zone_game(), 1), filter);
        QCOMPARE(map.count(1), 1);
        // Half of his sliders there when behind were missed: the cell is half way to the heat colour.
        map.resize(map.sizeHint());
        const QImage picture = map.grab().toImage();
        const QColor half = picture.pixelColor(map.cell_rect(1).topLeft() + QPoint(3, 3));
        QVERIFY2(half.red() > 200 && half.green() > 100 && half.green() < 160, qPrintable(half.name()));
    }

    // 好球帶分布圖 with the three choices: the map and its heading follow them.
    void zoneWindow() {
        const PitchLog log = zone_game();
        TForm_zone w(log);
        w.show();
        child<QComboBox>(w, "ComboBox_type")->setCurrentIndex(3);   // 滑球
        child<QComboBox>(w, "ComboBox_count")->setCurrentIndex(3);  // 球數落後
        child<QComboBox>(w, "ComboBox_result")->setCurrentIndex(1); // 揮棒落空
        QCOMPARE(child<ZoneMap>(w, "ZoneMap_1")->count(1), 1);
        QCOMPARE(child<QLabel>(w, "Label_heading")->text(),
                 QString("好球帶分布圖（全部，滑球，球數落後，揮棒落空）"));
        if (const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR"); !dir.isEmpty())
            w.grab().save(dir + QStringLiteral("/zone-%1.png").arg(qRound(w.devicePixelRatioF() * 100)));
    }

    // The window: its choices narrow the chart, its heading says which, and 存檔 writes the picture.
    void sprayWindow() {
        PitchLog log = hand_counted_game();
        log.lineup[3] = Batter{"12", "陳", 'L'};
        TForm_spray w(log);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pitcher = child<QComboBox>(w, "ComboBox_pitcher");
        auto* batter = child<QComboBox>(w, "ComboBox_batter");
        auto* side = child<QComboBox>(w, "ComboBox_side");
        const SprayChart* chart = child<SprayChart>(w, "SprayChart");
        QCOMPARE(pitcher->count(), 3); // all and the two pitchers
        QCOMPARE(batter->count(), kLineupSlots + 1);
        QCOMPARE(batter->itemText(3), QString("第 3 棒 12 陳 左打"));
        QCOMPARE(chart->marks().size(), std::size_t{7});
        pitcher->setCurrentIndex(2);
        QCOMPARE(chart->marks().size(), std::size_t{2});
        pitcher->setCurrentIndex(0);
        side->setCurrentIndex(1);
        QCOMPARE(chart->marks().size(), std::size_t{4});
        batter->setCurrentIndex(3);
        QCOMPARE(chart->marks().size(), std::size_t{1});
        QCOMPARE(chart->marks()[0].outcome, SprayOutcome::error);
        QVERIFY(child<QLabel>(w, "Label_heading")->text().contains("第 3 棒 12 陳"));
        batter->setCurrentIndex(0);
        side->setCurrentIndex(0);
        if (const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR"); !dir.isEmpty())
            w.grab().save(dir + QStringLiteral("/spray-%1.png").arg(qRound(w.devicePixelRatioF() * 100)));

        QTemporaryDir folder;
        answer_save_dialog(folder.filePath("chart"));
        child<QPushButton>(w, "spray_save")->click();
        const QImage saved(folder.filePath("chart.png"));
        QVERIFY(!saved.isNull());
        QVERIFY(saved.width() >= 400);
    }

    // Many balls of one sector and trajectory all show: none drawn on another, all inside the sector.
    void spreadMarksApart_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("trajectory");
        QTest::addColumn<int>("balls");
        QTest::newRow("two fly balls to center") << kCenter << 2 << 2;
        QTest::newRow("forty grounders to left") << kLeft << 4 << 40;
        QTest::newRow("twenty bunts behind the plate") << kBehind << int(kBunt) << 20;
        QTest::newRow("two hundred liners to right") << kRight << 3 << 200;
    }
    void spreadMarksApart() {
        QFETCH(int, direction);
        QFETCH(int, trajectory);
        QFETCH(int, balls);
        std::vector<SprayMark> marks(static_cast<std::size_t>(balls),
                                     spray_mark(direction, trajectory, status::fly_out, FieldSpot{}));
        place_marks(marks);
        double nearest = 1e9;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            QCOMPARE(sector_of(FieldSpot{int(std::lround(marks[i].x)), int(std::lround(marks[i].y)), true}),
                     direction);
            for (std::size_t j = i + 1; j < marks.size(); ++j)
                nearest = std::min(nearest, std::hypot(marks[i].x - marks[j].x, marks[i].y - marks[j].y));
        }
        QVERIFY2(nearest >= 3, qPrintable(QString::number(nearest))); // a mark is drawn 6 feet across
    }
};

QTEST_MAIN(TestSpray)
#include "tst_spray.moc"
