// SPDX-License-Identifier: GPL-3.0-or-later
// 圖表 through the program's menu: it follows the game as pitches are recorded, undone and redone, follows
// the pitcher on the mound until another is chosen, says so plainly where no speed was taken, and saves
// a chart as a PNG picture. Where PITCH_SHOTS_DIR names a folder, the window's picture is left there.
#include "support/app_session.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/modal.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineSeries>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace pitch;
using namespace pitch::testing;

namespace {

// The window 圖表 as the menu item showed it.
QDialog* charts_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form_charts" && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

QChart* chart_of(QWidget& w, const char* name) {
    return child<QChartView>(w, name)->chart();
}

// The points of the chart's line series, by series name.
QMap<QString, QList<QPointF>> lines_of(QChart* chart) {
    QMap<QString, QList<QPointF>> lines;
    for (QAbstractSeries* s : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(s))
            lines[line->name()] = line->points();
    return lines;
}

// The bar heights of a bar chart.
QList<qreal> bars_of(QChart* chart) {
    auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0));
    QList<qreal> heights;
    if (bars && !bars->barSets().isEmpty())
        for (int i = 0; i < bars->barSets()[0]->count(); ++i)
            heights << bars->barSets()[0]->at(i);
    return heights;
}

// A pitch through the window: type and strike/ball by item index, a speed typed or none.
void pitch_at(TForm_M& m, int type, int gb, const QString& kmh = {}) {
    child<QLineEdit>(m, "Edit_speed")->setText(kmh);
    pitch_it(m, Choice{.ball = type, .pos = 4, .gb = gb});
}

} // namespace

class tst_ChartsWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { store_speed_unit(SpeedUnit::kmh); }
    void followsTheGame();
    void savesAChart();
};

void tst_ChartsWindow::followsTheGame() {
    Session s;
    TForm_M& m = s.m();
    child<QAction>(m, "N_charts")->trigger();
    QDialog* w = charts_window();
    QVERIFY(w && QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->isModal()); // the entry goes on beside it
    auto* pitcher = child<QComboBox>(*w, "ComboBox_pitcher");
    auto* speed_stack = child<QLabel>(*w, "Label_no_speed")->parentWidget();
    QCOMPARE(pitcher->count(), 1);
    QVERIFY(child<QLabel>(*w, "Label_no_speed")->isVisible());
    QVERIFY(!child<QPushButton>(*w, "Button_save_innings")->isEnabled());

    child<QLineEdit>(m, "Edit1_name")->insert("王投手");
    pitch_at(m, 0, 0, "140"); // fastball, strike
    pitch_at(m, 1, 1);        // curve, ball, not measured
    pitch_at(m, 1, 0, "118"); // curve, strike
    QCOMPARE(pitcher->currentText(), QString("投手 1：王投手"));
    QVERIFY(!child<QLabel>(*w, "Label_no_speed")->isVisible());
    QVERIFY(speed_stack->isVisible());
    using Points = QList<QPointF>;
    QCOMPARE(lines_of(chart_of(*w, "ChartView_speed")),
             (QMap<QString, Points>{{"快速直球", {{1, 140}}}, {"曲球", {{3, 118}}}}));
    const Points rates{{1, 100}, {2, 50}, {3, 200.0 / 3}};
    QCOMPARE(lines_of(chart_of(*w, "ChartView_strike_rate")).first(), rates);
    QCOMPARE(bars_of(chart_of(*w, "ChartView_innings")), QList<qreal>{3});

    child<QAction>(m, "N_undo")->trigger();
    QCOMPARE(lines_of(chart_of(*w, "ChartView_speed")), (QMap<QString, Points>{{"快速直球", {{1, 140}}}}));
    QCOMPARE(lines_of(chart_of(*w, "ChartView_strike_rate")).first(), rates.mid(0, 2));
    child<QAction>(m, "N_redo")->trigger();
    QCOMPARE(lines_of(chart_of(*w, "ChartView_strike_rate")).first(), rates);

    // A new pitcher: the window moves to him, and says he has no speed taken.
    QTest::mouseClick(child<QPushButton>(m, "Button_change"), Qt::LeftButton);
    child<QLineEdit>(m, "Edit1_name")->insert("李投手");
    pitch_at(m, 0, 1);
    QCOMPARE(pitcher->count(), 2);
    QCOMPARE(pitcher->currentText(), QString("投手 2：李投手"));
    QVERIFY(child<QLabel>(*w, "Label_no_speed")->isVisible());
    QCOMPARE(lines_of(chart_of(*w, "ChartView_strike_rate")).first(), (Points{{1, 0}}));

    // The starter chosen: his charts stay while the reliever pitches on.
    pitcher->setCurrentIndex(0);
    pitch_at(m, 0, 0);
    QCOMPARE(pitcher->currentText(), QString("投手 1：王投手"));
    QCOMPARE(lines_of(chart_of(*w, "ChartView_strike_rate")).first(), rates);
    QCOMPARE(bars_of(chart_of(*w, "ChartView_innings")), QList<qreal>{3});

    pitcher->setCurrentIndex(0); // the starter's speeds, for the picture
    if (const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(QStringLiteral("%1/charts-%2.png").arg(dir).arg(w->devicePixelRatioF()));
    // The whole window on the screen.
    QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
    w->close();
}

void tst_ChartsWindow::savesAChart() {
    Session s;
    TForm_M& m = s.m();
    child<QLineEdit>(m, "Edit1_name")->insert("王投手");
    pitch_at(m, 0, 0, "140");
    child<QAction>(m, "N_charts")->trigger();
    QDialog* w = charts_window();
    QVERIFY(w && QTest::qWaitForWindowExposed(w));
    QTemporaryDir dir;
    answer_save_dialog(dir.filePath("speed")); // no suffix typed: .png is added
    QTest::mouseClick(child<QPushButton>(*w, "Button_save_speed"), Qt::LeftButton);
    const QImage picture(dir.filePath("speed.png"));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), child<QChartView>(*w, "ChartView_speed")->size() * w->devicePixelRatioF());
    w->close();
}

QTEST_MAIN(tst_ChartsWindow)
#include "tst_charts_window.moc"
