// SPDX-License-Identifier: GPL-3.0-or-later
// 對手分析 as the coach reaches it from menu 比賽 of the real main window, over a local library of three
// games against 虎隊 and one against 獅隊: the opponent, then his batter; the plate appearances, results
// and zone map over the games ticked; the CSV and the booklet saved through their buttons.
#include "library/library.h"
#include "support/app_session.h"
#include "support/child.h"
#include "support/modal.h"
#include "support/scouting_games.h"
#include "ui/spray_chart.h"
#include "ui/zone_map.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace pitch;
using namespace pitch::testing;

class tst_ScoutingWindow : public QObject {
    Q_OBJECT
    QTemporaryDir data_home_, config_home_;

  private slots:
    void init();
    void fromTheMenu();
};

void tst_ScoutingWindow::init() {
    QVERIFY(data_home_.isValid() && config_home_.isValid());
    qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config_home_.path().toUtf8());
    QDir(data_home_.path()).removeRecursively();
    QDir().mkpath(data_home_.path());
}

void tst_ScoutingWindow::fromTheMenu() {
    {
        Library library(configured_place());
        for (const auto& [id, game] : scouting_games())
            library.store(id, *game->log, {});
    }
    Session g;
    child<QAction>(g.m(), "N_scouting")->trigger();
    auto* form = child<QWidget>(g.m(), "Form_scouting");
    QVERIFY(form->isVisible());
    auto* opponents = child<QComboBox>(*form, "ComboBox_opponent");
    QCOMPARE(opponents->count(), 2);
    opponents->setCurrentIndex(opponents->findText("虎隊"));
    emit opponents->activated(opponents->currentIndex());

    auto* batters = child<QListWidget>(*form, "ListBox_batters");
    QCOMPARE(batters->count(), 3);
    QCOMPARE(batters->item(2)->text(), QString("3. 12 陳（3）"));
    batters->setCurrentRow(2);
    QCOMPARE(child<QLabel>(*form, "Label_batter")->text(), QString("12 陳 兩打：3 打席，6 球"));
    auto* appearances = child<QTableWidget>(*form, "TableWidget_appearances");
    QCOMPARE(appearances->rowCount(), 3);
    QCOMPARE(appearances->item(1, 3)->text(), QString("外野安打"));
    QCOMPARE(
        appearances->item(2, 4)->text(),
        QString("滑球 內角高球 好球 揮棒落空、滑球 內角高球 好球 揮棒落空、滑球 內角高球 好球 揮棒落空"));
    QCOMPARE(child<QTableWidget>(*form, "TableWidget_types")->item(2, 4)->text(),
             QString("3")); // slider whiffs
    QCOMPARE(child<QTableWidget>(*form, "TableWidget_counts")->item(1, 8)->text(),
             QString("1")); // K when ahead
    auto* map = child<ZoneMap>(*form, "Map_zone");
    QCOMPARE(map->count(3), 3);
    // His spray chart marks each ball he put in play, the outfield hit where the scorer put it.
    const auto& marks = child<SprayChart>(*form, "Chart_spray")->marks();
    QCOMPARE(static_cast<int>(marks.size()), child<QTableWidget>(*form, "TableWidget_in_play")->rowCount());
    QVERIFY(std::any_of(marks.begin(), marks.end(), [](const SprayMark& m) {
        return m.outcome == SprayOutcome::hit && m.spot == FieldSpot{-30, 280, true};
    }));
    if (const QByteArray shots = qgetenv("PITCH_SCREENSHOTS"); !shots.isEmpty()) {
        child<QTabWidget>(*form, "Tabs_scouting")->setCurrentIndex(0);
        QVERIFY(form->grab().save(QString::fromLocal8Bit(shots) + "/scouting-appearances.png"));
        child<QTabWidget>(*form, "Tabs_scouting")->setCurrentIndex(3);
        QVERIFY(form->grab().save(QString::fromLocal8Bit(shots) + "/scouting-map.png"));
        child<QTabWidget>(*form, "Tabs_scouting")->setCurrentIndex(4);
        QVERIFY(form->grab().save(QString::fromLocal8Bit(shots) + "/scouting-spray.png"));
    }

    // Without the 04-08 game (the last in the list) his three sliders are gone.
    auto* games = child<QListWidget>(*form, "ListBox_games");
    QCOMPARE(games->count(), 3);
    games->item(2)->setCheckState(Qt::Unchecked);
    QCOMPARE(appearances->rowCount(), 2);
    QCOMPARE(map->count(3), 0);
    QCOMPARE(map->count(1), 1);
    child<QComboBox>(*form, "ComboBox_side")->setCurrentIndex(2); // 對右打
    QCOMPARE(map->count(1), 0);
    QCOMPARE(map->count(5), 1);

    QTemporaryDir dir;
    answer_save_dialog(dir.filePath("tigers.csv"));
    child<QPushButton>(*form, "Button_csv")->click();
    QFile csv(dir.filePath("tigers.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    QCOMPARE(rows.size(), 6); // the header, the four plate appearances of 03-25 and 04-01, and the end
    QCOMPARE(rows[4], QByteArray("2026-04-01,虎隊,3,12,陳,右打,王,2,外野安打,中間,平飛,-30,280\r"));

    // The booklet: a page for each named batter of the last game.
    answer_save_dialog(dir.filePath("tigers.pdf"));
    child<QPushButton>(*form, "Button_booklet")->click();
    if (const QByteArray shots = qgetenv("PITCH_SCREENSHOTS"); !shots.isEmpty())
        QFile::copy(dir.filePath("tigers.pdf"), QString::fromLocal8Bit(shots) + "/scouting-booklet.pdf");
    QProcess text;
    text.start("pdftotext", {"-layout", dir.filePath("tigers.pdf"), "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    QCOMPARE(pages.count(u'\f'), 3);
    QVERIFY2(pages.contains("第 3 棒 12 陳") && pages.contains("第 1 棒 1 林") && pages.contains("外野安打"),
             qPrintable(pages));
}

QTEST_MAIN(tst_ScoutingWindow)
#include "tst_scouting_window.moc"
