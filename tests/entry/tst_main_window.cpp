// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as the observer drives it: choices, buttons and the boxes that show the game.
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/modal.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QGuiApplication>
#include <QTest>

using namespace pitch;
using pitch::testing::answer_message_box;
using pitch::testing::child;
using pitch::testing::Choice;
using pitch::testing::pitch_it;
using pitch::testing::SeenBox;
using pitch::testing::when_modal;

namespace {

QStringList boxes(const TForm_M& w) {
    return {child<QLineEdit>(w, "Edit_g")->text(),   child<QLineEdit>(w, "Edit_b")->text(),
            child<QLineEdit>(w, "Edit_tg")->text(),  child<QLineEdit>(w, "Edit_tb")->text(),
            child<QLineEdit>(w, "Edit_out")->text(), child<QLineEdit>(w, "Edit_game")->text()};
}

const Choice strike{};                             // 快速直球, 內角低球, 好球, 未揮棒, 無, 無
const Choice ball{1, 6, 1, 0, 0, 0};               // 曲球 外角低球 壞球
const Choice swing_miss{2, 4, 0, 1, 0, 0};         // 滑球 揮棒落空
const Choice ground_force_out{0, 3, 0, 4, 2, 3};   // 封殺, 中間, 滾地
const Choice swing_miss_to_left{0, 0, 0, 1, 1, 0}; // impossible: a miss has no direction

} // namespace

Q_DECLARE_METATYPE(pitch::testing::Choice)

class tst_MainWindow : public QObject {
    Q_OBJECT
  private slots:
    void startsEmpty();
    void startsEmptyOverAGameUnderWay();
    void halfInning();
    void refusedEntryChangesNothing();
    void pitcherChangeEmptiesTheName();
    void undoRestoresTheWindow_data();
    void undoRestoresTheWindow();
    void nameBoxRefusesWithItsReason_data();
    void nameBoxRefusesWithItsReason();
    void nameMessageClearsAndDotsAreNeverStored();
    void pastedCellIsStoredWithoutItsLineBreak();
    void refusedPitchTellsWhy_data();
    void refusedPitchTellsWhy();
    void correctionFromTheMenu();
    void nameBoxCompletesFromTheRoster();
};

void tst_MainWindow::startsEmpty() {
    GameSession game;
    TForm_M w(game);
    QCOMPARE(w.windowTitle(), QString("投手狀態表"));
    QCOMPARE(boxes(w), (QStringList{"0", "0", "0", "0", "0", "1"}));
    QVERIFY(child<QPushButton>(w, "Button_ok")->isEnabled());
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_player")->count(), 15);
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_player")->itemText(2), QString("界外/擦棒球(未被接殺)"));
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_st")->title(), QString("投球方式"));
    QCOMPARE(w.log().pitch_n, 0);
    QVERIFY(w.findChild<QAction*>("N_close"));
    QVERIFY(w.minimumSize() == w.maximumSize()); // a fixed border
}

// A session that holds a game already is emptied by the window it is given to.
void tst_MainWindow::startsEmptyOverAGameUnderWay() {
    GameSession game;
    game.enter(pitch_action({}), "2026-04-01");
    QCOMPARE(game.log().pitch_n, 1);
    TForm_M w(game);
    QCOMPARE(w.log().pitch_n, 0);
    QVERIFY(!game.game().can_undo());
    QCOMPARE(boxes(w), (QStringList{"0", "0", "0", "0", "0", "1"}));
}

void tst_MainWindow::halfInning() {
    GameSession game;
    TForm_M w(game);
    w.show();
    child<QLineEdit>(w, "Edit1_name")->insert("王投手"); // as typed: insert goes through the validator
    child<RadioGroup>(w, "RadioGroup_st")->item(1)->click();

    // Batter 1: ball, then three strikes (the last a swinging miss).
    pitch_it(w, ball);
    pitch_it(w, strike);
    pitch_it(w, strike);
    QCOMPARE(boxes(w), (QStringList{"2", "1", "2", "1", "0", "1"}));
    QTest::mouseClick(child<QPushButton>(w, "Button_next"), Qt::LeftButton); // during the at-bat: nothing
    QCOMPARE(w.log().batter_no, 1);
    pitch_it(w, swing_miss);
    QCOMPARE(child<QLineEdit>(w, "Edit_g")->text(), QString("3"));
    QVERIFY(!child<QPushButton>(w, "Button_ok")->isEnabled());
    QTest::mouseClick(child<QPushButton>(w, "Button_next"), Qt::LeftButton);
    QCOMPARE(boxes(w), (QStringList{"0", "0", "3", "1", "1", "1"}));
    QVERIFY(child<QPushButton>(w, "Button_ok")->isEnabled());

    // Batter 2 grounds into a force out; batter 3 is up with a strike when a runner is thrown out twice.
    pitch_it(w, ground_force_out);
    QVERIFY(!child<QPushButton>(w, "Button_ok")->isEnabled());
    QTest::mouseClick(child<QPushButton>(w, "Button_next"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(w, "Edit_out")->text(), QString("2"));
    pitch_it(w, strike);
    QTest::mouseClick(child<QPushButton>(w, "Button_run_out"), Qt::LeftButton);
    QCOMPARE(boxes(w), (QStringList{"0", "0", "5", "1", "0", "2"}));
    QCOMPARE(w.log().batter_no, 3); // the same batter goes on in the new inning
    QVERIFY(child<QPushButton>(w, "Button_ok")->isEnabled());

    const PitchLog& log = w.log();
    QCOMPARE(log.pitch_n, 6);
    QCOMPARE(QString::fromStdString(log.pitcher_name[1]), QString("王投手"));
    QCOMPARE(log.pitcher_hand[1], 2);
    QCOMPARE(log.pitch_rec[1].ball, 1);
    QCOMPARE(log.pitch_rec[0].pos, 7);
    QCOMPARE(log.pitch_rec[4].bf, 4);
    QCOMPARE(log.pitch_outs[4], 1);
    QCOMPARE(log.pitch_batter[5], 3);
}

void tst_MainWindow::refusedEntryChangesNothing() {
    GameSession game;
    TForm_M w(game);
    w.show();
    pitch_it(w, strike);
    const QStringList before = boxes(w);
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Ok, seen);
    pitch_it(w, swing_miss_to_left);
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QString("輸入錯誤"));
    QCOMPARE(seen->title, QString("投手狀態表"));
    QCOMPARE(boxes(w), before);
    QCOMPARE(w.log().pitch_n, 1);
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_bp")->itemIndex(), 1); // the choices stay as they were
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_player")->itemIndex(), 1);
}

void tst_MainWindow::pitcherChangeEmptiesTheName() {
    GameSession game;
    TForm_M w(game);
    w.show();
    child<QLineEdit>(w, "Edit1_name")->insert("甲"); // as typed: insert goes through the validator
    pitch_it(w, strike);
    QTest::mouseClick(child<QPushButton>(w, "Button_change"), Qt::LeftButton);
    QVERIFY(child<QLineEdit>(w, "Edit1_name")->text().isEmpty());
    QCOMPARE(child<QLineEdit>(w, "Edit_g")->text(), QString("1")); // the count goes on
    QTest::mouseClick(child<QPushButton>(w, "Button_change"), Qt::LeftButton);
    child<QLineEdit>(w, "Edit1_name")->insert("丙"); // as typed: insert goes through the validator
    pitch_it(w, ball);
    const PitchLog& log = w.log();
    QCOMPARE(log.pitcher_no, 3);
    QCOMPARE(QString::fromStdString(log.pitcher_name[3]), QString("丙"));
    QVERIFY(log.pitcher_name[2].empty());
    QCOMPARE(log.pitch_pitcher[1], 3);
}

// What the window shows of the game: the boxes, the name box and whether 確定, 復原 and 重做 work.
QStringList window_state(const TForm_M& w) {
    return boxes(w) << child<QLineEdit>(w, "Edit1_name")->text()
                    << QString::number(child<QPushButton>(w, "Button_ok")->isEnabled())
                    << QString::number(child<QAction>(w, "N_undo")->isEnabled())
                    << QString::number(child<QAction>(w, "N_redo")->isEnabled());
}

void tst_MainWindow::undoRestoresTheWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("first pitch of a pitcher") << "first pitch";
    QTest::newRow("pitch that ends the at-bat") << "strike three";
    QTest::newRow("next batter") << "next";
    QTest::newRow("third out by a runner") << "third out";
    QTest::newRow("change of pitcher") << "change";
}

// Each kind of action taken back with Ctrl+Z and done again with Ctrl+Y, through the menu's shortcuts.
void tst_MainWindow::undoRestoresTheWindow() {
    QFETCH(QString, action);
    GameSession game;
    TForm_M w(game);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!child<QAction>(w, "N_undo")->isEnabled());
    child<QLineEdit>(w, "Edit1_name")->insert("甲");
    if (action != "first pitch") {
        for (int i = 0; i < 2; ++i)
            pitch_it(w, strike);
        QTest::mouseClick(child<QPushButton>(w, "Button_run_out"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "Button_run_out"), Qt::LeftButton);
    }
    if (action == "next")
        pitch_it(w, strike);
    const QStringList before = window_state(w);
    const PitchLog log_before = w.log();

    if (action == "first pitch" || action == "strike three")
        pitch_it(w, strike);
    else if (action == "next")
        QTest::mouseClick(child<QPushButton>(w, "Button_next"), Qt::LeftButton);
    else if (action == "third out")
        QTest::mouseClick(child<QPushButton>(w, "Button_run_out"), Qt::LeftButton);
    else
        QTest::mouseClick(child<QPushButton>(w, "Button_change"), Qt::LeftButton);
    const QStringList after = window_state(w);
    const PitchLog log_after = w.log();
    QVERIFY(after != before);

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window_state(w).mid(0, 8), before.mid(0, 8));
    QVERIFY(child<QAction>(w, "N_redo")->isEnabled());
    // The game's first action dated it, as an action of its own: the date stays after the pitch is undone.
    PitchLog dated = log_before;
    if (action == "first pitch")
        dated.info.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    QVERIFY(w.log() == dated);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window_state(w), after);
    QVERIFY(w.log() == log_after);
}

void tst_MainWindow::nameBoxRefusesWithItsReason_data() {
    QTest::addColumn<bool>("typed");   // typed key by key, or inserted whole as a paste is
    QTest::addColumn<QString>("text"); // what is typed or inserted into the box holding "王"
    QTest::addColumn<QString>("box");  // the box afterwards
    QTest::addColumn<QString>("why");  // the status bar and tooltip afterwards

    const QString control = "名字不可含控制字元（換行、Tab 等）";
    const QString slash = "名字不可含「/」";
    const QString dots = "名字不可只是「.」或「..」";
    const QString too_long = "名字太長：最多 111 位元組（37 個中文字）";
    QTest::newRow("typed slash") << true << "ab/"
                                 << "王ab" << slash;
    QTest::newRow("typed past the limit")
        << true << QString(109, 'a') << "王" + QString(108, 'a') << too_long;
    QTest::newRow("pasted tab") << false << "\t建民"
                                << "王" << control;
    QTest::newRow("pasted NUL") << false << QString("建") + QChar(0) << "王" << control;
    QTest::newRow("pasted DEL") << false << "\x7f"
                                << "王" << control;
    QTest::newRow("pasted C1") << false << "\u0085"
                               << "王" << control;
    QTest::newRow("pasted line separator") << false << "\u2028"
                                           << "王" << control;
    QTest::newRow("pasted CR inside") << false << "\r\n建民"
                                      << "王" << control;
    QTest::newRow("pasted slash") << false << "/建民"
                                  << "王" << slash;
    QTest::newRow("pasted outside Big5") << false << "喆安"
                                         << "王"
                                         << "「喆」無法以 Big5 儲存";
    QTest::newRow("pasted too long") << false << QString(37, u'投') << "王" << too_long;
    // A copied spreadsheet cell ends in a line break: the name goes in without it.
    QTest::newRow("pasted cell") << false << "建民\r\n"
                                 << "王建民"
                                 << "";
}

void tst_MainWindow::nameBoxRefusesWithItsReason() {
    QFETCH(bool, typed);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, why);
    GameSession game;
    TForm_M w(game);
    w.show();
    child<QLineEdit>(w, "Edit1_name")->insert("王");
    if (typed)
        QTest::keyClicks(child<QLineEdit>(w, "Edit1_name"), text);
    else
        child<QLineEdit>(w, "Edit1_name")->insert(text);
    QCOMPARE(child<QLineEdit>(w, "Edit1_name")->text(), box);
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), why);
    QCOMPARE(child<QLineEdit>(w, "Edit1_name")->toolTip(), why);
    QCOMPARE(child<QLabel>(w, "Label_status")->isVisible(), true);
}

// The reason goes once the box holds a name that can be taken; "." may stand while typing on to ".A",
// but is never stored.
void tst_MainWindow::nameMessageClearsAndDotsAreNeverStored() {
    GameSession game;
    TForm_M w(game);
    w.show();
    QTest::keyClicks(child<QLineEdit>(w, "Edit1_name"), "A/");
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), QString("名字不可含「/」"));
    QTest::keyClicks(child<QLineEdit>(w, "Edit1_name"), "B");
    QCOMPARE(child<QLineEdit>(w, "Edit1_name")->text(), QString("AB"));
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), QString());
    QCOMPARE(child<QLineEdit>(w, "Edit1_name")->toolTip(), QString());

    child<QLineEdit>(w, "Edit1_name")->clear();
    QTest::keyClicks(child<QLineEdit>(w, "Edit1_name"), "..");
    QCOMPARE(child<QLineEdit>(w, "Edit1_name")->text(), QString(".."));
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), QString("名字不可只是「.」或「..」"));
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Ok, seen);
    pitch_it(w, strike);
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QString("名字不可只是「.」或「..」"));
    QCOMPARE(w.log().pitch_n, 0);
    QCOMPARE(w.log().name_taken, 0);

    QTest::keyClicks(child<QLineEdit>(w, "Edit1_name"), "A");
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), QString());
    pitch_it(w, strike);
    QCOMPARE(QString::fromStdString(w.log().pitcher_name[1]), QString("..A"));
}

// A pasted spreadsheet cell reaches the log as the name alone.
void tst_MainWindow::pastedCellIsStoredWithoutItsLineBreak() {
    GameSession game;
    TForm_M w(game);
    w.show();
    QGuiApplication::clipboard()->setText("王建民\r\n");
    child<QLineEdit>(w, "Edit1_name")->paste();
    pitch_it(w, strike);
    QCOMPARE(QString::fromStdString(w.log().pitcher_name[1]), QString("王建民"));
}

// A refused pitch: its message box and the status bar say what the refusal carries, and a refused first
// pitch leaves nothing to undo (it does not even date the game).
void tst_MainWindow::refusedPitchTellsWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("outs"); // runners thrown out first
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("status");
    QTest::newRow("a miss with a direction") << "王" << 0 << swing_miss_to_left << "輸入錯誤"
                                             << "揮棒落空的球沒有擊出方向與飛行方式：兩者都選「無」。";
    QTest::newRow("a double play at two outs") << "王" << 2 << Choice{0, 3, 0, 5, 2, 3} << "輸入錯誤"
                                               << "兩出局時不會有雙殺打。";
    QTest::newRow("dots for a name") << ".." << 0 << strike << "名字不可只是「.」或「..」"
                                     << "名字不可只是「.」或「..」";
}

void tst_MainWindow::refusedPitchTellsWhy() {
    QFETCH(QString, name);
    QFETCH(int, outs);
    QFETCH(Choice, choice);
    QFETCH(QString, told);
    QFETCH(QString, status);
    GameSession game;
    TForm_M w(game);
    w.show();
    child<QLineEdit>(w, "Edit1_name")->insert(name); // as typed: insert goes through the validator
    for (int i = 0; i < outs; ++i)
        QTest::mouseClick(child<QPushButton>(w, "Button_run_out"), Qt::LeftButton);
    const std::size_t actions = game.game().actions().size();
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Ok, seen);
    pitch_it(w, choice);
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, told);
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), status);
    QCOMPARE(w.log().pitch_n, 0);
    QCOMPARE(game.game().actions().size(), actions);
    QCOMPARE(child<QAction>(w, "N_undo")->isEnabled(), outs > 0);
}

// 更正投手… from the menu: the dialog's name box judges each text as the main window's does, 確定 waits
// for a name that can be taken, and the correction reaches the log, the name box and the status bar.
void tst_MainWindow::correctionFromTheMenu() {
    Forms forms;
    TForm_M& w = *forms.Form_M;
    w.show();
    child<QLineEdit>(w, "Edit1_name")->insert("王");
    pitch_it(w, strike);
    bool answered = false;
    when_modal<QDialog>([&answered](QDialog* d) {
        auto* name = child<QLineEdit>(*d, "Edit_name");
        auto* ok = child<QPushButton>(*d, "Button_ok");
        auto* reason = child<QLabel>(*d, "Label_reason");
        QCOMPARE(name->text(), QString("王"));
        QVERIFY(ok->isEnabled());
        name->insert("/"); // replaces the name chosen whole: refused, the box keeps 王
        QCOMPARE(name->text(), QString("王"));
        QCOMPARE(reason->text(), QString("名字不可含「/」"));
        QVERIFY(ok->isEnabled());
        name->setText("..");
        QCOMPARE(reason->text(), QString("名字不可只是「.」或「..」"));
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(name, "A");
        QCOMPARE(reason->text(), QString());
        QVERIFY(ok->isEnabled());
        child<QComboBox>(*d, "ComboBox_hand")->setCurrentIndex(0);
        ok->click();
        answered = true;
    });
    child<QAction>(w, "N_rename_pitcher")->trigger();
    QVERIFY(answered);
    QCOMPARE(QString::fromStdString(w.log().pitcher_name[1]), QString("..A"));
    QCOMPARE(w.log().pitcher_hand[1], 1);
    QCOMPARE(child<QLineEdit>(w, "Edit1_name")->text(), QString("..A"));
    QCOMPARE(child<QLabel>(w, "Label_status")->text(), QString("更正投手 1（..A、左投）"));
}

// Typing in the name box offers the players of the roster who are not retired, a name or a number
// containing the first character typed; taking one puts his name alone in the box. The roster is not
// asked before a name is typed, and is asked again at the first character of the next name.
void tst_MainWindow::nameBoxCompletesFromTheRoster() {
    GameSession game;
    TForm_M w(game);
    int asked = 0;
    w.set_roster_source([&asked] {
        ++asked;
        return std::vector<RosterPlayer>{{"Wang", "18", "R", "", false},
                                         {"Kuo", "", "L", "", false},
                                         {"Chen Wei", "", "R", "", false},
                                         {"Wu", "9", "R", "", true}};
    });
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* box = child<QLineEdit>(w, "Edit1_name");
    QVERIFY(box->hasFocus());
    QCOMPARE(asked, 0);

    QTest::keyClicks(box, "w");
    QCOMPARE(asked, 1);
    QCompleter* completer = box->completer();
    QVERIFY(completer);
    QVERIFY(completer->popup()->isVisible());
    QStringList offered;
    for (int i = 0; i < completer->completionCount(); ++i)
        offered << completer->completionModel()->index(i, 0).data().toString();
    QCOMPARE(offered, (QStringList{"Wang 18", "Chen Wei"}));
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(box->text(), QString("Wang"));

    box->clear();
    QTest::keyClicks(box, "8");
    QCOMPARE(asked, 2);
    QCOMPARE(completer->completionCount(), 1);
    QVERIFY(completer->popup()->isVisible());
}

QTEST_MAIN(tst_MainWindow)
#include "tst_main_window.moc"
