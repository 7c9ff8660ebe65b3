// Start-up pieces: the splash's timer, the about box, and the menu opening a window over the game.
#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "support/modal.h"

#include <QElapsedTimer>
#include <QTest>

using namespace pitch;

class TestShell : public QObject {
    Q_OBJECT
  private slots:
    void splashFillsInThirtyTicksAndClosesOnTheNext();
    void splashClosesByItself();
    void aboutBoxFromTheMenu();
};

void TestShell::splashFillsInThirtyTicksAndClosesOnTheNext() {
    TForm_logo splash;
    splash.Timer1->stop(); // the test is the clock
    splash.show();
    QCOMPARE(splash.ProgressBar1->minimum(), 0);
    QCOMPARE(splash.ProgressBar1->maximum(), 30);
    QCOMPARE(splash.ProgressBar1->value(), 0);
    for (int tick = 1; tick <= 30; ++tick) {
        splash.Timer1Timer();
        QCOMPARE(splash.ProgressBar1->value(), tick);
        QVERIFY(splash.isVisible());
    }
    splash.Timer1Timer();
    QVERIFY(!splash.isVisible());
    QCOMPARE(splash.result(), int(QDialog::Accepted));
}

void TestShell::splashClosesByItself() {
    TForm_logo splash;
    QCOMPARE(splash.Timer1->interval(), 20);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(splash.exec(), int(QDialog::Accepted));
    QVERIFY(clock.elapsed() >= 31 * 20 - 20); // 31 ticks of about 20 ms
    QCOMPARE(splash.ProgressBar1->value(), 30);
}

void TestShell::aboutBoxFromTheMenu() {
    Forms forms;
    forms.Form_logo->Timer1->stop();
    forms.Form_M->show();
    bool seen = false;
    testing::when_modal<TForm_edit>([&](TForm_edit* about) {
        seen = true;
        QCOMPARE(about->windowTitle(), QString("相關資訊"));
        QVERIFY(about->Label1->text().contains("投手狀態表"));
        QCOMPARE(about->Button1->text(), QString("確定"));
        about->Button1->click();
    });
    forms.Form_M->N_edit->trigger();
    QVERIFY(seen);
    QVERIFY(!forms.Form_edit->isVisible());
    QCOMPARE(forms.Form_M->log().pitch_n, 0);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
