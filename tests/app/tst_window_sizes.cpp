// SPDX-License-Identifier: GPL-3.0-or-later
// Every window within the screen: the test runs on a 1366×768 screen at 100%, 125% and 150% scale
// (see CMakeLists.txt); each window is opened from its menu item and its frame must lie inside the
// screen's available area. A size the user gave a window comes back, within the screen.
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "support/app_session.h"
#include "support/child.h"
#include "support/modal.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace pitch;
using namespace pitch::testing;

namespace {

// Empty when the window's frame lies inside the available area of its screen.
QString off_screen(const QWidget* w) {
    const QRect room = w->screen()->availableGeometry(), frame = w->frameGeometry();
    if (room.contains(frame))
        return {};
    return QStringLiteral("%1: %2×%3 at (%4,%5), the screen has %6×%7")
        .arg(w->objectName())
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y())
        .arg(room.width())
        .arg(room.height());
}

QWidget* shown_window(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class tst_WindowSizes : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        qInfo("screen %dx%d, scale %.2f", QApplication::primaryScreen()->availableGeometry().width(),
              QApplication::primaryScreen()->availableGeometry().height(),
              QApplication::primaryScreen()->devicePixelRatio());
        program_settings().remove(QStringLiteral("window_size"));
    }
    void everyWindowOpensOnTheScreen_data();
    void everyWindowOpensOnTheScreen();
    void aSizeTheUserGaveComesBack();
};

void tst_WindowSizes::everyWindowOpensOnTheScreen_data() {
    QTest::addColumn<QString>("item");   // the main-menu item; empty: the main window itself
    QTest::addColumn<QString>("window"); // the window it opens
    QTest::addColumn<bool>("modal");     // run by exec(): looked at while it runs, then closed
    const char* rows[][3] = {{"", "Form_M", ""},
                             {"N_result", "Form_res", "modal"},
                             {"N_tolball", "Form_tol_ball", "modal"},
                             {"N_set", "Form_set", "modal"},
                             {"N_play_safe", "Form_play_safe", "modal"},
                             {"N_bad", "Form_bad_ball", "modal"},
                             {"N_no", "Form_no", "modal"},
                             {"N_fly", "Form_fly_out", "modal"},
                             {"N_23_out", "Form_23_out", "modal"},
                             {"N_short", "Form_short", "modal"},
                             {"N_zone", "Form_zone", "modal"},
                             {"N_spray", "Form_spray", "modal"},
                             {"N_batters", "Form_batters", ""},
                             {"N_workload", "Form_workload", ""},
                             {"N_season", "Form_season", ""},
                             {"N_charts", "Form_charts", ""},
                             {"N_scouting", "Form_scouting", ""},
                             {"N_keys", "Form_keys", ""},
                             {"N_limit", "", "modal"},
                             {"N_rest_rules", "", "modal"},
                             {"N_game_info", "", "modal"},
                             {"N_lineup", "", "modal"},
                             {"N_edit", "", "modal"},
                             {"N_library_settings", "", "modal"}};
    for (const auto& r : rows)
        QTest::newRow(r[0][0] ? r[0] : r[1]) << r[0] << r[1] << (r[2][0] != 0);
}

void tst_WindowSizes::everyWindowOpensOnTheScreen() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(bool, modal);
    Session s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.m()));
    if (item.isEmpty()) {
        QCOMPARE(off_screen(&s.m()), QString());
        // A picture for the eyes, where PITCH_SHOTS_DIR names a folder.
        if (const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR"); !dir.isEmpty())
            s.m().grab().save(QStringLiteral("%1/main-%2.png").arg(dir).arg(s.m().devicePixelRatioF()));
        return;
    }
    QString problem = QStringLiteral("not shown");
    if (modal) {
        when_modal([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                   [&problem](QWidget* w) {
                       // A maximised window takes the screen when the window system says so.
                       (void)QTest::qWaitFor([w] { return off_screen(w).isEmpty(); }, 2000);
                       problem = off_screen(w);
                       static_cast<QDialog*>(w)->reject();
                   });
        child<QAction>(s.m(), qPrintable(item))->trigger();
    } else {
        child<QAction>(s.m(), qPrintable(item))->trigger();
        QWidget* w = shown_window(window);
        if (!w)
            w = s.m().findChild<QWidget*>(window);
        QVERIFY2(w && w->isVisible(), qPrintable(window));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        problem = off_screen(w);
        w->close();
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The user makes 球季統計 smaller; it opens at that size the next time, in this run and the next. A size
// remembered from a larger screen is cut to this one.
void tst_WindowSizes::aSizeTheUserGaveComesBack() {
    QSize given(640, 420);
    {
        Session s;
        child<QAction>(s.m(), "N_season")->trigger();
        auto* season = s.m().findChild<QWidget*>("Form_season");
        QVERIFY(season && QTest::qWaitForWindowExposed(season));
        given = given.expandedTo(season->minimumSize()); // no smaller than the window lets the user make it
        QVERIFY(given != season->size());
        season->windowHandle()->resize(given); // as the window manager does at the user's drag
        QTRY_COMPARE(season->size(), given);
        season->close();
        child<QAction>(s.m(), "N_season")->trigger();
        QTRY_COMPARE(season->size(), given);
        season->close();
    }
    {
        Session s;
        child<QAction>(s.m(), "N_season")->trigger();
        auto* season = s.m().findChild<QWidget*>("Form_season");
        QVERIFY(season && QTest::qWaitForWindowExposed(season));
        QCOMPARE(season->size(), given);
        season->close();
    }
    program_settings().setValue(QStringLiteral("window_size/Form_season"), QSize(4000, 3000));
    Session s;
    child<QAction>(s.m(), "N_season")->trigger();
    auto* season = s.m().findChild<QWidget*>("Form_season");
    QVERIFY(season && QTest::qWaitForWindowExposed(season));
    QCOMPARE(off_screen(season), QString());
}

QTEST_MAIN(tst_WindowSizes)
#include "tst_window_sizes.moc"
