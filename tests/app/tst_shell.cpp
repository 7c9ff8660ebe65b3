// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up pieces: the splash's timer, the about box, and the menu opening a window over the game.
#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "app/app.h"
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"
#include "support/child.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace pitch;
using pitch::testing::child;

// Drives the program's start-up pieces and main-window menus from outside, through child widgets
// looked up by object name, so a renamed widget breaks a test here. The splash tests build only
// the splash dialog, while the menu and undo tests each build a fresh Forms and so start from an
// empty game log. Where a menu item or an error runs a nested event loop, the code that inspects
// and closes the window is set up first, because the triggering call returns only once that window
// is gone. Results gathered inside those handlers are left in locals and compared after the call
// returns.
class tst_Shell : public QObject {
    Q_OBJECT
  private slots:
    void splashFillsInThirtyTicksAndClosesOnTheNext();
    void splashClosesByItself();
    void aboutBoxFromTheMenu();
    void undoKeepsReportPagingInRange();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it: the table is
    // filled first, then the test runs once for each row.
    void everyMenuItemOpensItsWindow_data();
    void everyMenuItemOpensItsWindow();
    void startUpErrorEndsWithStatusOne();
    void menusHoldTheirItemsInOrder_data();
    void menusHoldTheirItemsInOrder();
};

// What the splash showed after each tick of its timer, seen from a handler that runs after its own.
void tst_Shell::splashFillsInThirtyTicksAndClosesOnTheNext() {
    TForm_logo splash;
    auto* bar = child<QProgressBar>(splash, "ProgressBar1");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 30);
    QCOMPARE(bar->value(), 0);
    QList<int> values;
    QList<bool> visible;
    // Qt calls slots in the order they were connected, so this one, connected once the splash is
    // built, reads the bar after that tick's own update.
    connect(child<QTimer>(splash, "Timer1"), &QTimer::timeout, &splash, [&] {
        values << bar->value();
        visible << splash.isVisible();
    });
    QCOMPARE(splash.exec(), int(QDialog::Accepted));
    QList<int> expected;
    for (int tick = 1; tick <= 30; ++tick)
        expected << tick;
    // Tick 31 closes the splash without moving the bar, so the expected values run 1, 2, … 30, 30:
    // 31 entries for a maximum of 30.
    expected << 30;
    QCOMPARE(values, expected);
    // The closing tick still reaches the recording handler, since both slots run in the same
    // timeout emission; by then the dialog is hidden, which gives the single false at the end.
    QCOMPARE(visible, QList<bool>(30, true) << false);
}

void tst_Shell::splashClosesByItself() {
    TForm_logo splash;
    QCOMPARE(child<QTimer>(splash, "Timer1")->interval(), 20);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(splash.exec(), int(QDialog::Accepted));
    // The bound is 620 ms less one interval, 600 ms, to allow for timer rounding. There is no
    // upper bound, so a slow machine does not fail the test.
    QVERIFY(clock.elapsed() >= 31 * 20 - 20); // 31 ticks of about 20 ms
    QCOMPARE(child<QProgressBar>(splash, "ProgressBar1")->value(), 30);
}

void tst_Shell::aboutBoxFromTheMenu() {
    Forms forms;
    forms.Form_M->show();
    bool seen = false;
    // Registered before the menu item is triggered, because the trigger does not return while the
    // box is open. The flag set inside shows afterwards that the handler really ran; without it, a
    // box that never opened would pass unnoticed.
    testing::when_modal<TForm_edit>([&](TForm_edit* about) {
        seen = true;
        QCOMPARE(about->windowTitle(), QString("相關資訊"));
        QVERIFY(child<QLabel>(*about, "Label1")->text().contains("投手狀態表"));
        QCOMPARE(child<QPushButton>(*about, "Button1")->text(), QString("確定"));
        child<QPushButton>(*about, "Button1")->click();
    });
    child<QAction>(*forms.Form_M, "N_edit")->trigger();
    QVERIFY(seen);
    QVERIFY(!forms.Form_edit->isVisible());
    // Opening and confirming the box must leave the game untouched: no pitch is counted.
    QCOMPARE(forms.session.log().pitch_n, 0);
}

// The reports were about to show pitcher 3 when undo takes him away: they start again at pitcher 1.
void tst_Shell::undoKeepsReportPagingInRange() {
    // Each round names a pitcher, confirms him and changes to the next, so the loop ends with 甲 as
    // pitcher 1, 乙 as pitcher 2 and an unnamed pitcher 3 on the mound.
    Forms forms;
    TForm_M& m = *forms.Form_M;
    for (const char* name : {"甲", "乙"}) {
        child<QLineEdit>(m, "Edit1_name")->setText(QString::fromUtf8(name));
        child<QPushButton>(m, "Button_ok")->click();
        child<QPushButton>(m, "Button_change")->click();
    }
    // Two display steps each, under the distribution's second condition: pitcher 3 is next.
    auto* res_show = child<QPushButton>(*forms.Form_res, "Button_ok");
    auto* set_show = child<QPushButton>(*forms.Form_set, "Button_set");
    child<RadioGroup>(*forms.Form_res, "RadioGroup_res")->setItemIndex(1);
    for (int step = 0; step < 2; ++step) {
        res_show->click();
        set_show->click();
    }

    // Takes back the last change of pitcher, so the count falls from 3 to 2 while both report
    // windows still point past the end.
    child<QAction>(m, "N_undo")->trigger();
    QCOMPARE(forms.session.log().pitcher_no, 2);
    res_show->click();
    set_show->click();
    // The two reports write their heading differently: a full-width colon in Memo_ball, an ASCII
    // one in Memo_set.
    QVERIFY(child<QPlainTextEdit>(*forms.Form_res, "Memo_ball")->toPlainText().startsWith("投手名字：甲\n"));
    QVERIFY(child<QPlainTextEdit>(*forms.Form_set, "Memo_set")->toPlainText().startsWith("投手名字:甲\n"));
}

// Each row gives the menu item, the object name of the window expected, whether it opens
// maximised, and its close control. Control names need only be unique within a window: Button1
// serves both Form_tol_ball and Form_edit.
void tst_Shell::everyMenuItemOpensItsWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("close"); // the window's own close control: a button or a menu item
    QTest::newRow("統計表") << "N_result"
                            << "Form_res" << false << "N3";
    QTest::newRow("顯示目前所有球數") << "N_tolball"
                                      << "Form_tol_ball" << true << "Button1";
    QTest::newRow("配球表") << "N_set"
                            << "Form_set" << false << "set_close";
    QTest::newRow("安打統計表") << "N_play_safe"
                                << "Form_play_safe" << true << "play_close";
    QTest::newRow("壞球統計表") << "N_bad"
                                << "Form_bad_ball" << true << "bad_close";
    QTest::newRow("揮棒落空統計表") << "N_no"
                                    << "Form_no" << true << "no_close";
    QTest::newRow("高飛接殺統計表") << "N_fly"
                                    << "Form_fly_out" << true << "fly_close";
    QTest::newRow("雙、三殺打統計表") << "N_23_out"
                                      << "Form_23_out" << true << "close_23";
    QTest::newRow("短打統計表") << "N_short"
                                << "Form_short" << true << "short_close";
    QTest::newRow("好球帶分布圖") << "N_zone"
                                  << "Form_zone" << false << "zone_close";
    QTest::newRow("程式作者") << "N_edit"
                              << "Form_edit" << false << "Button1";
}

void tst_Shell::everyMenuItemOpensItsWindow() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(bool, maximised);
    QFETCH(QString, close);
    Forms forms;
    forms.Form_M->show();
    QAction* action = forms.Form_M->menuBar()->findChild<QAction*>(item);
    QVERIFY(action);

    // Watches for the window while the menu item's handler runs it modally, then closes it with its own
    // control. A safety net ends any modal window left open, so a failure cannot hang the test.
    QString seen;
    bool seen_maximised = false;
    bool closed_by_control = false;
    // Declared after the variables its handler captures by reference, so it is destroyed before
    // them and cannot fire into dead locals.
    QTimer probe;
    probe.setInterval(10);
    connect(&probe, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // A tick that comes before the window is up does nothing; the probe keeps polling every 10
        // ms.
        if (!w || !w->isVisible())
            return;
        // Stopped before the close control is used, so the window is examined and closed just
        // once.
        probe.stop();
        seen = w->objectName();
        // Read while the window is still open; its state after closing would say nothing about how
        // it was presented.
        seen_maximised = w->isMaximized();
        // The close name may belong to a button or to a menu action, so both are tried. If neither
        // is found the flag stays false, and the three-second net below ends the window so that
        // the checks can report it.
        if (auto* b = w->findChild<QAbstractButton*>(close)) {
            QTest::mouseClick(b, Qt::LeftButton);
            closed_by_control = true;
        } else if (auto* a = w->findChild<QAction*>(close)) {
            a->trigger();
            closed_by_control = true;
        }
    });
    probe.start();
    // The probe is the context object, so its destruction at the end of a row cancels this shot;
    // otherwise it could close a window belonging to a later row.
    QTimer::singleShot(3000, &probe, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // Blocks until the modal window closes, so everything the probe recorded is ready for the
    // checks that follow.
    action->trigger();

    QCOMPARE(seen, window);
    QCOMPARE(seen_maximised, maximised);
    QVERIFY(closed_by_control);
    QVERIFY(!QApplication::activeModalWidget());
    // Compares the whole log with a new one: looking at a report must record nothing in the game.
    QCOMPARE(forms.session.log(), PitchLog{});
}

// A start-up error is shown and the program ends with 1; otherwise the event loop's status is the program's.
void tst_Shell::startUpErrorEndsWithStatusOne() {
    // Shared between this test and the handler that answers the box, so the text can still be read
    // after the box has gone.
    auto seen = std::make_shared<testing::SeenBox>();
    testing::answer_message_box(QMessageBox::Ok, seen);
    QCOMPARE(exit_status_of([]() -> int { throw std::runtime_error("iconv cannot convert UTF-8 to CP950"); }),
             1);
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QString("iconv cannot convert UTF-8 to CP950"));

    // Queued rather than called directly, because exit() has no effect before the event loop runs.
    // Status 3 differs from both success and the error status 1, so it can only have come from the
    // loop.
    QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    QCOMPARE(exit_status_of([] { return QApplication::exec(); }), 3);
}

// Each menu's items in order, the window's own and the command table's alike: "name text keys", a
// separator "-", a submenu its title.
void tst_Shell::menusHoldTheirItemsInOrder_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    // Undo takes every key the platform gives it.
    const QString undo_keys =
        QKeySequence::listToString(QKeySequence::keyBindings(QKeySequence::Undo), QKeySequence::PortableText);
    // An item without a shortcut ends in a space, because the name, text and keys are always
    // joined with one: "N_result 統計表 " against "N_print 列印… Ctrl+P". 球速單位 is a submenu, so only
    // its title stands here.
    QTest::newRow("功能表") << "N1"
                            << QStringList{"N_result 統計表 ",
                                           "N_tolball 顯示目前所有球數 ",
                                           "N_set 配球表 ",
                                           "N_play_safe 安打統計表 ",
                                           "N_bad 壞球統計表 ",
                                           "N_no 揮棒落空統計表 ",
                                           "N_fly 高飛接殺統計表 ",
                                           "N_23_out 雙、三殺打統計表 ",
                                           "N_short 短打統計表 ",
                                           "-",
                                           "N_zone 好球帶分布圖 ",
                                           "N_spray 擊球分布圖 ",
                                           "N_limit 投球數上限… ",
                                           "球速單位",
                                           "N_rest_rules 休息規則… ",
                                           "N_live 即時畫面… ",
                                           "N_charts 圖表… ",
                                           "-",
                                           "N_export_xlsx 匯出試算表… ",
                                           "N_export_csv 匯出 CSV… ",
                                           "N_export_pdf 匯出 PDF… ",
                                           "N_print 列印… Ctrl+P",
                                           "-",
                                           "N_close 結束 "};
    QTest::newRow("比賽") << "N_game"
                          << QStringList{"N_undo 復原 " + undo_keys,
                                         "N_redo 重做 Ctrl+Y; Ctrl+Shift+Z",
                                         "N_rename_pitcher 更正投手… ",
                                         "N_game_info 比賽資料… ",
                                         "N_lineup 對手打序… ",
                                         "N_batters 打者紀錄 ",
                                         "N_workload 投手工作量 ",
                                         "N_season 球季統計 ",
                                         "N_scouting 對手分析 ",
                                         "N_roster 球員名單… ",
                                         "-",
                                         "N_open_game 開啟比賽… Ctrl+O",
                                         "N_save_game 儲存比賽 Ctrl+S",
                                         "N_save_game_as 另存比賽… Ctrl+Shift+S",
                                         "-",
                                         "N_import 匯入比賽… ",
                                         "N_rebuild 重建比賽庫 ",
                                         "N_library_settings 比賽庫設定… "};
    QTest::newRow("相關資訊") << "N2" << QStringList{"N_keys 按鍵說明 F1", "N_edit 程式作者 "};
}

// Builds the same strings from the live menu and compares the whole lists, so an item added,
// removed, moved or given other keys fails until the table is changed to match.
void tst_Shell::menusHoldTheirItemsInOrder() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    Forms forms;
    QStringList shown;
    // Separators are tested first, then submenus, so that only plain items are written with name
    // and keys. Portable key text keeps the result the same whatever the platform's or language's
    // own key names.
    for (const QAction* a : child<QMenu>(*forms.Form_M, qPrintable(menu))->actions()) {
        if (a->isSeparator())
            shown << "-";
        else if (a->menu())
            shown << a->text();
        else
            shown << a->objectName() + ' ' + a->text() + ' ' +
                         QKeySequence::listToString(a->shortcuts(), QKeySequence::PortableText);
    }
    QCOMPARE(shown, items);
}

// Supplies a main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"
