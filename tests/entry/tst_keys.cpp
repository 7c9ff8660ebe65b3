// SPDX-License-Identifier: GPL-3.0-or-later
// Entering pitches with the keyboard only, through the real main window: each key goes to the widget
// that has the focus, as a real key press does.
#include "app/forms.h"
#include "entry/Unit_keys.h"
#include "entry/Unit_main.h"
#include "entry/entry_keys.h"
#include "entry/pitcher_panel.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/game.h"
#include "support/modal.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <sys/stat.h>

using namespace pitch;
using pitch::testing::child;
using pitch::testing::Keyboard;

namespace {

// The item indexes of the seven choice groups: hand, type, location, strike/ball, batter status,
// direction, trajectory.
using Choices = QList<int>;

Choices choices(const TForm_M& w) {
    return {child<RadioGroup>(w, "RadioGroup_st")->itemIndex(),
            child<RadioGroup>(w, "RadioGroup_ball")->itemIndex(),
            child<RadioGroup>(w, "RadioGroup_pos")->itemIndex(),
            child<RadioGroup>(w, "RadioGroup_gb")->itemIndex(),
            child<RadioGroup>(w, "RadioGroup_player")->itemIndex(),
            child<RadioGroup>(w, "RadioGroup_bp")->itemIndex(),
            child<RadioGroup>(w, "RadioGroup_bf")->itemIndex()};
}

// The codes a recorded pitch holds for these choices (hand left out).
PitchRecord record_of(const Choices& c) {
    return {c[1] + 1, c[2] + 1, c[3] + 1, c[4] + 1, c[5] + 1, c[6] + 1};
}

// The main window on screen and active, as the observer finds it, with the keyboard out of the name box.
// A message box is answered at once and its text kept, so a refused entry shows in `messages`.
struct Entry {
    Forms forms;
    GameSession& session = forms.session;
    const PitchLog& game = session.log();
    TForm_M& w = *forms.Form_M;
    Keyboard keys;
    QStringList messages;
    QTimer answer;

    Entry() {
        QObject::connect(&answer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(10);
    }

    bool ready() {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w) || !child<QLineEdit>(w, "Edit1_name")->hasFocus())
            return false;
        keys.type("Escape");
        keys.sent = 0;
        return !child<QLineEdit>(w, "Edit1_name")->hasFocus();
    }
};

} // namespace

Q_DECLARE_METATYPE(pitch::PitchRecord)

class tst_Keys : public QObject {
    Q_OBJECT
  private slots:
    void schemeIsOneKeyPerAction();
    void keysChooseAndRecord_data();
    void keysChooseAndRecord();
    void pitchWithoutBallInPlay_data();
    void pitchWithoutBallInPlay();
    void ballInPlay_data();
    void ballInPlay();
    void oneKeyMovesTheGameOn();
    void enterRecordsWhereverTheFocusIs_data();
    void enterRecordsWhereverTheFocusIs();
    void controlsBesideTheEntryLeaveItTheKeys();
    void switchHitterFollowsThePitcher();
    void nameBoxTakesEveryKey();
    void leavingTheNameBox_data();
    void leavingTheNameBox();
    void keyCardListsTheScheme();
    void trapsRecordWhatTheKeysChose_data();
    void trapsRecordWhatTheKeysChose();
    void loadedGameResumesWhereTheScorerWas();
    void lineupFromTheMenuAndKeysThatFollowTheBatter();
    void gameDetailsRefuseControlCharacters();
    void speedsFromTheKeys();
    void startReadsTheSpeedUnitWithoutWriting();
    void spotFromAClick();
};

// No key does two things, none takes a key kept for the game menu, and every item a key chooses exists
// with its text unchanged by the key marks.
void tst_Keys::schemeIsOneKeyPerAction() {
    QSet<int> seen;
    for (const EntryKey& k : entry_keys())
        for (const QKeySequence& s : k.keys) {
            QCOMPARE(s.count(), 1);
            QVERIFY2(!seen.contains(s[0].toCombined()), qPrintable(s.toString()));
            seen.insert(s[0].toCombined());
        }
    for (const char* reserved : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Ctrl+O", "Ctrl+S"})
        QVERIFY2(!find_entry_key(QKeySequence(reserved)[0]), reserved);

    GameSession game;
    TForm_M w(game);
    const RadioGroup* groups[] = {
        child<RadioGroup>(w, "RadioGroup_st"),     child<RadioGroup>(w, "RadioGroup_ball"),
        child<RadioGroup>(w, "RadioGroup_pos"),    child<RadioGroup>(w, "RadioGroup_gb"),
        child<RadioGroup>(w, "RadioGroup_player"), child<RadioGroup>(w, "RadioGroup_bp"),
        child<RadioGroup>(w, "RadioGroup_bf")};
    const CodeGroup* codes[] = {&pitch::RadioGroup_st, &pitch::RadioGroup_ball,   &pitch::RadioGroup_pos,
                                &pitch::RadioGroup_gb, &pitch::RadioGroup_player, &pitch::RadioGroup_bp,
                                &pitch::RadioGroup_bf};
    for (const EntryKey& k : entry_keys())
        for (int g = 0; g < kKeyGroups; ++g)
            QVERIFY(k.choose[g] < groups[g]->count());
    for (int g = 0; g < kKeyGroups; ++g)
        for (int i = 0; i < groups[g]->count(); ++i)
            QCOMPARE(groups[g]->itemText(i), qs(codes[g]->label(i + 1)));
}

void tst_Keys::keysChooseAndRecord_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Choices>("after"); // hand, type, location, strike/ball, status, direction, trajectory
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("refused");

    QTest::newRow("called strike") << "A Return" << Choices{0, 0, 0, 0, 0, 0, 0} << true << false;
    QTest::newRow("type, location by the digit row, ball")
        << "W 9 S Return" << Choices{0, 1, 8, 1, 0, 0, 0} << true << false;
    QTest::newRow("keypad: 7 is high and inside")
        << "Num+7 D Num+Enter" << Choices{0, 0, 2, 0, 1, 0, 0} << true << false;
    QTest::newRow("keypad with Num Lock off: 3 is low and outside")
        << "Num+PgDown F Return" << Choices{0, 0, 6, 0, 2, 0, 0} << true << false;
    QTest::newRow("middle of the zone") << "5 A Return" << Choices{0, 0, 4, 0, 0, 0, 0} << true << false;
    QTest::newRow("8 is high over the middle") << "8" << Choices{0, 0, 5, 0, 0, 0, 0} << false << false;
    QTest::newRow("4 is inside at middle height") << "4" << Choices{0, 0, 1, 0, 0, 0, 0} << false << false;
    QTest::newRow("intentional ball") << "G Return" << Choices{0, 0, 0, 2, 0, 0, 0} << true << false;
    QTest::newRow("hit by pitch is a ball") << "H Return" << Choices{0, 0, 0, 1, 11, 0, 0} << true << false;
    QTest::newRow("last type, outfield hit to right, liner")
        << "[ 5 F11 C N Return" << Choices{0, 10, 4, 0, 13, 3, 2} << true << false;
    QTest::newRow("failed bunt, back to the catcher")
        << "F6 V , Return" << Choices{0, 0, 0, 0, 7, 4, 4} << true << false;
    QTest::newRow("home run to left, fly")
        << "F12 Z B Return" << Choices{0, 0, 0, 0, 14, 1, 1} << true << false;
    QTest::newRow("foul may have a direction and trajectory")
        << "F V B Return" << Choices{0, 0, 0, 0, 2, 4, 1} << true << false;
    QTest::newRow("an outcome key clears an earlier direction")
        << "Z M A Return" << Choices{0, 0, 0, 0, 0, 0, 0} << true << false;
    QTest::newRow("a ball in play needs its direction and trajectory")
        << "F2 X Return" << Choices{0, 0, 0, 0, 3, 2, 0} << false << true;
    QTest::newRow("a swinging miss has no direction")
        << "D Z Return" << Choices{0, 0, 0, 0, 1, 1, 0} << false << true;
    QTest::newRow("a type key changes only the type")
        << "T" << Choices{0, 4, 0, 0, 0, 0, 0} << false << false;
    QTest::newRow("hand") << "Alt+R S" << Choices{1, 0, 0, 1, 0, 0, 0} << false << false;
    QTest::newRow("shifted letters are no keys of the scheme")
        << "Shift+S Shift+F2" << Choices{0, 0, 0, 0, 0, 0, 0} << false << false;
}

void tst_Keys::keysChooseAndRecord() {
    QFETCH(QString, keys);
    QFETCH(Choices, after);
    QFETCH(bool, recorded);
    QFETCH(bool, refused);
    Entry e;
    QVERIFY(e.ready());
    e.keys.type(keys);
    QCOMPARE(choices(e.w), after);
    QCOMPARE(e.messages, refused ? QStringList{"輸入錯誤"} : QStringList{});
    QCOMPARE(e.game.pitch_n, recorded ? 1 : 0);
    if (recorded)
        QCOMPARE(e.game.pitch_rec[0], record_of(after));
}

// Each of these pitches follows a foul that the mouse entered with a direction and trajectory ("背後",
// "高飛"): the outcome key alone must clear them, or the pitch would be refused.
void tst_Keys::pitchWithoutBallInPlay_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("most"); // keys allowed
    QTest::addColumn<PitchRecord>("pitch");
    const struct {
        const char* name;
        const char* key;
        int gb, player;
    } outcomes[] = {{"called strike", "A", 1, 1},
                    {"ball", "S", 2, 1},
                    {"swinging miss", "D", 1, 2},
                    {"foul", "F", 1, 3},
                    {"intentional ball", "G", 3, 1}};
    // The foul before was a 曲球 (2) at 中間中等高度球 (5).
    for (const auto& o : outcomes) {
        QTest::addRow("%s, same type and location", o.name)
            << QString("%1 Return").arg(o.key) << 2 << PitchRecord{2, 5, o.gb, o.player, 1, 1};
        QTest::addRow("%s, new location", o.name)
            << QString("7 %1 Return").arg(o.key) << 3 << PitchRecord{2, 3, o.gb, o.player, 1, 1};
        QTest::addRow("%s, new type and location", o.name)
            << QString("Y 1 %1 Return").arg(o.key) << 4 << PitchRecord{6, 1, o.gb, o.player, 1, 1};
    }
}

void tst_Keys::pitchWithoutBallInPlay() {
    QFETCH(QString, keys);
    QFETCH(int, most);
    QFETCH(PitchRecord, pitch);
    Entry e;
    QVERIFY(e.ready());
    testing::pitch_it(e.w, {1, 4, 0, 2, 4, 1}); // 曲球, 中間中等高度球, 好球, 界外, 背後, 高飛
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(child<RadioGroup>(e.w, "RadioGroup_bp")->itemIndex(),
             4); // the mouse's choices stay after the pitch

    e.keys.type(keys);
    QCOMPARE(e.game.pitch_n, 2);
    QCOMPARE(e.game.pitch_rec[1], pitch);
    QVERIFY(e.keys.sent <= most);
}

// Every batter status that puts a ball in play, with a direction and a trajectory: at most six keys,
// here with a new type and location too.
void tst_Keys::ballInPlay_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<PitchRecord>("pitch");
    QTest::newRow("高飛球被接殺") << "U 2 F2 Z B Return" << PitchRecord{7, 4, 1, 4, 2, 2};
    QTest::newRow("封殺") << "I 3 F3 X M Return" << PitchRecord{8, 7, 1, 5, 3, 4};
    QTest::newRow("雙殺打") << "O 4 F4 C M Return" << PitchRecord{9, 2, 1, 6, 4, 4};
    QTest::newRow("三殺打") << "P 6 F5 X N Return" << PitchRecord{10, 8, 1, 7, 3, 3};
    QTest::newRow("兩好球後觸擊失敗") << "Q 1 F6 V , Return" << PitchRecord{1, 1, 1, 8, 5, 5};
    QTest::newRow("高飛犧牲") << "W 9 F7 C B Return" << PitchRecord{2, 9, 1, 9, 4, 2};
    QTest::newRow("失誤上壘") << "E 8 F8 Z M Return" << PitchRecord{3, 6, 1, 10, 2, 4};
    QTest::newRow("野手選擇上壘") << "R 5 F9 X M Return" << PitchRecord{4, 5, 1, 11, 3, 4};
    QTest::newRow("內野安打") << "T 7 F10 Z , Return" << PitchRecord{5, 3, 1, 13, 2, 5};
    QTest::newRow("外野安打") << "Y 3 F11 C N Return" << PitchRecord{6, 7, 1, 14, 4, 3};
    QTest::newRow("全壘打") << "[ 9 F12 Z B Return" << PitchRecord{11, 9, 1, 15, 2, 2};
}

void tst_Keys::ballInPlay() {
    QFETCH(QString, keys);
    QFETCH(PitchRecord, pitch);
    Entry e;
    QVERIFY(e.ready());
    e.keys.type(keys);
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(e.game.pitch_rec[0], pitch);
    QVERIFY(e.game.atbat_over);
    QVERIFY(e.keys.sent <= 6);
}

// "下一位" is Enter once the at-bat has ended; a runner out and a change of pitcher take one key each,
// with Alt, so the letter alone (a pitch type) never adds an out or brings in a pitcher.
void tst_Keys::oneKeyMovesTheGameOn() {
    Entry e;
    QVERIFY(e.ready());
    e.keys.type("A Return A Return");
    child<RadioGroup>(e.w, "RadioGroup_ball")->item(3)->setFocus(); // wherever the focus was
    e.keys.type("D Return");
    QVERIFY(e.game.atbat_over);
    QVERIFY(child<QPushButton>(e.w, "Button_next")->hasFocus());

    e.keys.sent = 0;
    e.keys.type("Return");
    QCOMPARE(e.keys.sent, 1);
    QCOMPARE(e.game.batter_no, 2);
    QCOMPARE(e.game.out_n, 1);
    QVERIFY(child<QPushButton>(e.w, "Button_ok")->hasFocus());

    e.keys.type("O P");
    QCOMPARE(e.game.out_n, 1);
    QCOMPARE(e.game.pitcher_no, 1);

    e.keys.sent = 0;
    e.keys.type("Alt+O");
    QCOMPARE(e.keys.sent, 1);
    QCOMPARE(e.game.out_n, 2);

    e.keys.sent = 0;
    e.keys.type("Alt+P");
    QCOMPARE(e.keys.sent, 1);
    QCOMPARE(e.game.pitcher_no, 2);
    QVERIFY(child<QLineEdit>(e.w, "Edit1_name")->hasFocus()); // the new pitcher's name comes next
    QTest::keyClicks(child<QLineEdit>(e.w, "Edit1_name"), "Lin");
    e.keys.type("Return S Return");
    QCOMPARE(QString::fromStdString(e.game.pitcher_name[2]), QString("Lin"));
    QCOMPARE(e.game.pitch_pitcher[3], 2);
}

void tst_Keys::enterRecordsWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("確定") << "Button_ok";
    QTest::newRow("跑壘員出局") << "Button_run_out";
    QTest::newRow("換投手") << "Button_change";
    QTest::newRow("a choice") << "RadioGroup_player_item5";
    QTest::newRow("the count box") << "Edit_g";
}

// Enter records a pitch chosen since the last one, wherever the focus is; Enter alone (a second Enter)
// records nothing and says so.
void tst_Keys::enterRecordsWhereverTheFocusIs() {
    QFETCH(QString, focus);
    Entry e;
    QVERIFY(e.ready());
    auto* target = e.w.findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    auto* status = child<QLabel>(e.w, "Label_status");
    e.keys.type("Return");
    QCOMPARE(e.game.pitch_n, 0);
    QCOMPARE(status->text(), QString("請先選擇這一球"));
    e.keys.type("S Return Return");
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(status->text(), QString("請先選擇這一球"));
    e.keys.type("A Return Return S Return");
    QCOMPARE(e.game.pitch_n, 3);
    QCOMPARE(e.game.out_n, 0);
    QCOMPARE(e.game.pitcher_no, 1);
    // A choice clicked is a choice too; "確定" clicked records as it always has.
    child<RadioGroup>(e.w, "RadioGroup_ball")->item(2)->click(); // as a click on it does
    e.keys.type("Return");
    QCOMPARE(e.game.pitch_n, 4);
    testing::click(child<QPushButton>(e.w, "Button_ok"));
    QCOMPARE(e.game.pitch_n, 5);
}

// The controls beside the entry, used by mouse or keys, never record a pitch and leave the keyboard
// where a pitch key works: the panel's filter box (its list opened, an item chosen with the arrows and
// Enter), the buttons that move the game on, and a cell of the zone map, which chooses the location.
void tst_Keys::controlsBesideTheEntryLeaveItTheKeys() {
    Entry e;
    QVERIFY(e.ready());
    e.keys.type("W 5 A"); // a pitch chosen, not yet recorded
    auto* box = child<QComboBox>(e.w, "ComboBox_side");
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* list = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(e.game.pitch_n, 0);
    e.keys.type("Return"); // the chosen pitch, now
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(e.game.pitch_rec[0].ball, 2);

    for (const char* name : {"Button_run_out", "Button_change"}) {
        QTest::mouseClick(child<QPushButton>(e.w, name), Qt::LeftButton);
        QVERIFY2(!child<QPushButton>(e.w, name)->hasFocus(), name);
    }
    QCOMPARE(e.game.out_n, 1);
    QCOMPARE(e.game.pitcher_no, 2);
    QTest::keyClicks(child<QLineEdit>(e.w, "Edit1_name"), "Lin");
    e.keys.type("Return Return"); // out of the name box; nothing chosen for his first pitch yet
    QCOMPARE(e.game.pitch_n, 1);
    e.keys.type("S Return");
    QCOMPARE(e.game.pitch_n, 2);

    // Against left-handed batters the map is drawn as the keys choose for them: key 1, bottom left,
    // is 外角低球, and so is the map's bottom-left cell; 全部 draws it as for a right-handed batter.
    auto* map = child<ZoneMap>(e.w, "Map_zone");
    QVERIFY(map->cell_rect(7).left() < map->cell_rect(1).left());
    QCOMPARE(map->cell_rect(7).bottom(), map->cell_rect(1).bottom());
    QCOMPARE(map->lane_caption_rect(2).left(), map->cell_rect(7).left()); // "外角" over it
    const QPoint bottom_left = map->cell_rect(7).center();
    QTest::mouseClick(map, Qt::LeftButton, {}, bottom_left); // 外角低球
    QVERIFY(!map->hasFocus());
    e.keys.type("Return");
    QCOMPARE(e.game.pitch_n, 3);
    QCOMPARE(e.game.pitch_rec[2].pos, 7);
    box->setCurrentIndex(0);
    QVERIFY(map->cell_rect(1).left() < map->cell_rect(7).left()); // 內角 on the left
}

// A switch hitter turns round when a left-hander comes in during his plate appearance, without Alt+B.
void tst_Keys::switchHitterFollowsThePitcher() {
    Entry e;
    QVERIFY(e.ready());
    QVERIFY(e.session.apply(lineup_action(1, Batter{"3", "王", 'S'})).applied);
    e.w.show_log();
    e.keys.type("Alt+R");
    auto* batter = child<QLabel>(e.w, "Label_batter");
    QCOMPARE(batter->text(), QString("第 1 棒 3 王 左打"));
    e.keys.type("S Return Alt+P");
    QTest::keyClicks(child<QLineEdit>(e.w, "Edit1_name"), "Lee");
    e.keys.type("Return Alt+L");
    QCOMPARE(batter->text(), QString("第 1 棒 3 王 右打"));
    e.keys.type("S Return");
    QCOMPARE(e.game.pitch_n, 2);
    QCOMPARE(e.game.pitch_bat[0].bats, 'L');
    QCOMPARE(e.game.pitch_bat[1].bats, 'R');
    QCOMPARE(e.game.pitch_slot[1], 1);
}

// While the name box has the focus the keys of the scheme that type a character are typed into the
// name and choose nothing; the others are tried in the table of traps.
void tst_Keys::nameBoxTakesEveryKey() {
    Entry e;
    QVERIFY(e.ready());
    e.keys.type("Alt+N");
    QVERIFY(child<QLineEdit>(e.w, "Edit1_name")->hasFocus());
    const Choices before = choices(e.w);
    QString typed;
    for (const EntryKey& k : entry_keys()) {
        for (const QKeySequence& s : k.keys) {
            const Qt::KeyboardModifiers held = s[0].keyboardModifiers() & ~Qt::KeypadModifier;
            if (held != Qt::NoModifier || s[0].key() > Qt::Key_AsciiTilde)
                continue;
            e.keys.press(s[0]);
            QVERIFY2(child<QLineEdit>(e.w, "Edit1_name")->hasFocus(), qPrintable(s.toString()));
            if (s[0].keyboardModifiers() == Qt::NoModifier)
                typed += QChar(s[0].key()).toLower();
        }
    }
    // The keypad's keys without Num Lock move the cursor, so only which letters were typed is known.
    QString name = child<QLineEdit>(e.w, "Edit1_name")->text();
    std::sort(name.begin(), name.end());
    std::sort(typed.begin(), typed.end());
    QCOMPARE(name, typed);
    QCOMPARE(choices(e.w), before);
    QCOMPARE(e.game, PitchLog{});

    child<QLineEdit>(e.w, "Edit1_name")->clear();
    QTest::keyClicks(child<QLineEdit>(e.w, "Edit1_name"), "Wang 18");
    QCOMPARE(child<QLineEdit>(e.w, "Edit1_name")->text(), QString("Wang 18"));
    QCOMPARE(choices(e.w), before);
}

void tst_Keys::leavingTheNameBox_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("Esc") << "Escape";
    QTest::newRow("Enter") << "Return";
    QTest::newRow("keypad Enter") << "Num+Enter";
}

void tst_Keys::leavingTheNameBox() {
    QFETCH(QString, key);
    Entry e;
    QVERIFY(e.ready());
    e.keys.type("Alt+N");
    QTest::keyClicks(child<QLineEdit>(e.w, "Edit1_name"), "Chen");
    e.keys.type(key);
    QVERIFY(!child<QLineEdit>(e.w, "Edit1_name")->hasFocus());
    QCOMPARE(e.game.pitch_n, 0); // leaving records nothing
    e.keys.type("S Return");
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(QString::fromStdString(e.game.pitcher_name[1]), QString("Chen"));
}

// F1 and the menu item open the key card; it names every key of the scheme and what it does.
void tst_Keys::keyCardListsTheScheme() {
    Entry e;
    QVERIFY(e.ready());
    QList<QAction*> help = child<QMenu>(e.w, "N2")->actions();
    QCOMPARE(help.size(), 2);
    QCOMPARE(help[0], child<QAction>(e.w, "N_keys"));
    QCOMPARE(child<QAction>(e.w, "N_keys")->text(), QString("按鍵說明"));
    QCOMPARE(child<QAction>(e.w, "N_keys")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    QCOMPARE(help[1], child<QAction>(e.w, "N_edit"));

    e.keys.type("F1");
    auto* keys = e.w.findChild<TForm_keys*>("Form_keys");
    QVERIFY(keys);
    QVERIFY(keys->isVisible());
    QCOMPARE(keys->windowTitle(), QString("按鍵說明"));
    QStringList shown;
    for (const QLabel* l : keys->findChildren<QLabel*>())
        shown << l->text();
    for (const EntryKey& k : entry_keys()) {
        QVERIFY2(shown.contains(key_name(k)), qPrintable(key_name(k)));
        QVERIFY2(shown.contains(k.does), qPrintable(k.does));
    }
    QTest::mouseClick(child<QPushButton>(*keys, "Button_close"), Qt::LeftButton);
    QVERIFY(!keys->isVisible());

    child<QAction>(e.w, "N_keys")->trigger();
    QVERIFY(keys->isVisible());
}

// The unit chosen from the menu is the unit of the next start, which only reads it: the settings file is
// not written again (each write replaces it and flushes it to the disk).
void tst_Keys::startReadsTheSpeedUnitWithoutWriting() {
    store_speed_unit(SpeedUnit::mph);
    const QByteArray file = QFile::encodeName(program_settings().fileName());
    struct stat before {};
    QCOMPARE(::stat(file.constData(), &before), 0);
    {
        Forms forms;
        QCOMPARE(child<QLabel>(*forms.Form_M, "Label_speed_unit")->text(), QString("球速 mph"));
        QVERIFY(child<QAction>(*forms.Form_M, "N_speed_mph")->isChecked());
    }
    struct stat after {};
    QCOMPARE(::stat(file.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    store_speed_unit(SpeedUnit::kmh);
}

// Speeds through the real window: Alt+K into the box, digits, Enter records the pitch with its speed and
// empties the box; a speed out of range is refused with its reason and nothing recorded; mph from the
// menu is converted and shown back in mph; undo puts a pitch's speed back in the box.
void tst_Keys::speedsFromTheKeys() {
    store_speed_unit(SpeedUnit::kmh); // whatever an earlier run left
    Entry e;
    QVERIFY(e.ready());
    auto* speed = child<QLineEdit>(e.w, "Edit_speed");
    QCOMPARE(speed->placeholderText(), QString("Alt+K"));
    QVERIFY(speed->toolTip().startsWith("Alt+K："));
    e.keys.type("Q 5 A Alt+K 1 4 2 Return");
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(e.game.pitch_kmh[0], 142);
    QVERIFY(speed->text().isEmpty());
    QVERIFY(child<QPushButton>(e.w, "Button_ok")->hasFocus());

    e.keys.type("A Return"); // no speed taken
    QCOMPARE(e.game.pitch_n, 2);
    QCOMPARE(e.game.pitch_kmh[1], 0);

    e.keys.type("S Alt+K 2 0 0 Return");
    QCOMPARE(e.game.pitch_n, 2);
    QVERIFY(child<QLabel>(e.w, "Label_status")->text().contains("40–170 km/h"));
    QVERIFY(speed->hasFocus()); // to be typed again
    e.keys.type("Backspace Backspace Backspace 1 3 9 Return");
    QCOMPARE(e.game.pitch_n, 3);
    QCOMPARE(e.game.pitch_kmh[2], 139);

    child<QAction>(e.w, "N_speed_mph")->trigger();
    QCOMPARE(child<QLabel>(e.w, "Label_speed_unit")->text(), QString("球速 mph"));
    QCOMPARE(stored_speed_unit(), SpeedUnit::mph);
    e.keys.type("A Alt+K 8 7 Return"); // 87 mph
    QCOMPARE(e.game.pitch_kmh[3], 140);
    const QLabel* shown = child<QLabel>(*child<PitcherPanel>(e.w, "Panel_pitcher"), "Label_speed");
    QCOMPARE(shown->text(), QString("球速 平均 87 最快 88 mph")); // 142, 139, 140 km/h
    child<QAction>(e.w, "N_undo")->trigger();
    QCOMPARE(speed->text(), QString("87"));
    child<QAction>(e.w, "N_speed_kmh")->trigger();
    QCOMPARE(shown->text(), QString("球速 平均 141 最快 142 km/h"));

    // Fouls at 150, then at 145: his last ten fastballs average 3.1 km/h under his first ten.
    const QLabel* drop = child<QLabel>(*child<PitcherPanel>(e.w, "Panel_pitcher"), "Label_speed_drop");
    for (int k = 0; k < 12; ++k)
        e.keys.type("F Alt+K 1 5 0 Return");
    QVERIFY(!drop->isVisible());
    for (int k = 0; k < 10; ++k)
        e.keys.type("F Alt+K 1 4 5 Return");
    QCOMPARE(e.game.pitch_n, 3 + 22);
    QVERIFY(drop->isVisible());
    QCOMPARE(drop->text(), QString("球速下降 3 km/h"));
    if (const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR"); !dir.isEmpty())
        e.w.grab().save(dir +
                        QStringLiteral("/main-speed-%1.png").arg(qRound(e.w.devicePixelRatioF() * 100)));
}

// A click on the small field marks the spot and chooses the direction of its sector; the scorer can
// still change the direction; 確定 keeps the spot with the pitch and clears the field; undo puts it
// back; a pitch entered by keys alone has none.
void tst_Keys::spotFromAClick() {
    Entry e;
    QVERIFY(e.ready());
    auto* field = child<FieldSpotBox>(e.w, "Field_spot");
    auto* direction = child<RadioGroup>(e.w, "RadioGroup_bp");
    QCOMPARE(field->focusPolicy(), Qt::NoFocus);
    const struct {
        FieldSpot spot;
        int item; // 左, 中間, 右, 背後
    } clicks[] = {{{-150, 250, true}, 1}, {{0, 300, true}, 2}, {{20, -40, true}, 4}, {{150, 250, true}, 3}};
    for (const auto& c : clicks) {
        QTest::mouseClick(field, Qt::LeftButton, {}, field->pixel_of(c.spot).toPoint());
        QCOMPARE(direction->itemIndex(), c.item);
        QVERIFY(std::abs(field->spot().x - c.spot.x) <= 4 && std::abs(field->spot().y - c.spot.y) <= 4);
    }
    QVERIFY(!field->hasFocus());
    const FieldSpot marked = field->spot();
    testing::Choice hit;
    hit.pos = 4;
    hit.player = 13; // 外野安打
    hit.bp = 2;      // 中間: the scorer's word over the sector clicked
    hit.bf = 2;      // 平飛
    testing::pitch_it(e.w, hit);
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(e.game.pitch_rec[0].bp, 3);
    QCOMPARE(e.game.pitch_spot[0], marked);
    QVERIFY(!field->spot().set);

    child<QAction>(e.w, "N_undo")->trigger();
    QCOMPARE(field->spot(), marked);
    child<QAction>(e.w, "N_redo")->trigger();
    QCOMPARE(e.game.pitch_spot[0], marked);
    testing::click(child<QPushButton>(e.w, "Button_next"));
    e.keys.type("A Return");
    QCOMPARE(e.game.pitch_n, 2);
    QVERIFY(!e.game.pitch_spot[1].set);
}

QTEST_MAIN(tst_Keys)
// Each row: keys (or "click:<name>", a click on that control) where a scorer's keys used to go astray,
// then what the game holds.
void tst_Keys::trapsRecordWhatTheKeysChose_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("pitches");
    QTest::addColumn<PitchRecord>("last");
    QTest::addColumn<int>("outs");
    QTest::addColumn<int>("pitcher");
    QTest::addColumn<int>("hand"); // of pitcher 1
    const PitchRecord none{};
    QTest::newRow("a pitch after a click in a count box")
        << "click:Edit_g W 5 A Return" << 1 << PitchRecord{2, 5, 1, 1, 1, 1} << 0 << 1 << 1;
    QTest::newRow("a pitch after a click in the outs box")
        << "click:Edit_out E 9 S Return" << 1 << PitchRecord{3, 9, 2, 1, 1, 1} << 0 << 1 << 1;
    QTest::newRow("hand chosen in the name box")
        << "Alt+N Alt+R Escape A Return" << 1 << PitchRecord{1, 1, 1, 1, 1, 1} << 0 << 1 << 2;
    QTest::newRow("runner out from the name box") << "Alt+N Alt+O" << 0 << none << 1 << 1 << 0;
    QTest::newRow("a reliever replaced before his first pitch")
        << "A Return Alt+P Alt+P" << 1 << PitchRecord{1, 1, 1, 1, 1, 1} << 0 << 3 << 1;
    QTest::newRow("undo in the name box takes back the pitch")
        << "A Return Alt+N Ctrl+Z" << 0 << none << 0 << 1 << 0;
    QTest::newRow("undo after a change of pitcher takes back the change")
        << "A Return Alt+P Ctrl+Z" << 1 << PitchRecord{1, 1, 1, 1, 1, 1} << 0 << 1 << 1;
    QTest::newRow("redo in the name box")
        << "A Return Ctrl+Z Alt+N Ctrl+Y" << 1 << PitchRecord{1, 1, 1, 1, 1, 1} << 0 << 1 << 1;
    QTest::newRow("a ball in play's keys in the name box")
        << "Alt+N F3 Escape X M Return" << 1 << PitchRecord{1, 1, 1, 5, 3, 4} << 0 << 1 << 1;
}

void tst_Keys::trapsRecordWhatTheKeysChose() {
    QFETCH(QString, keys);
    QFETCH(int, pitches);
    QFETCH(PitchRecord, last);
    QFETCH(int, outs);
    QFETCH(int, pitcher);
    QFETCH(int, hand);
    Entry e;
    QVERIFY(e.ready());
    for (const QString& key : keys.split(u' ')) {
        if (key.startsWith("click:"))
            QTest::mouseClick(child<QWidget>(e.w, qPrintable(key.mid(6))), Qt::LeftButton);
        else
            e.keys.type(key);
    }
    QCOMPARE(e.game.pitch_n, pitches);
    if (pitches)
        QCOMPARE(e.game.pitch_rec[pitches - 1], last);
    QCOMPARE(e.game.out_n, outs);
    QCOMPARE(e.game.pitcher_no, pitcher);
    QCOMPARE(e.game.pitcher_hand[1], hand);
    QCOMPARE(e.messages, QStringList{});
    for (const char* box : {"Edit_g", "Edit_b", "Edit_tg", "Edit_tb", "Edit_out", "Edit_game"})
        QVERIFY(child<QLineEdit>(e.w, box)->isReadOnly());
}

// A game loaded into a new window (a resume, an opened file): the choices of its last pitch, the hand
// and the name stand again, so that the shortest keys repeat that pitch; after a change of pitcher the
// keyboard waits in the name box for the new name.
void tst_Keys::loadedGameResumesWhereTheScorerWas() {
    const Action slider = pitch_action(testing::named(testing::P(3, 7, 1, 3, 4, 2), "王", 2));
    {
        Entry e;
        QVERIFY(e.ready());
        e.w.load_game(std::vector<Action>{slider});
        QCOMPARE(choices(e.w), (Choices{1, 2, 6, 0, 2, 3, 1}));
        QCOMPARE(child<QLineEdit>(e.w, "Edit1_name")->text(), QString("王"));
        QVERIFY(!child<QLineEdit>(e.w, "Edit1_name")->hasFocus());
        e.keys.type("A Return");
        QCOMPARE(e.game.pitch_n, 2);
        QCOMPARE(e.game.pitch_rec[1], (PitchRecord{3, 7, 1, 1, 1, 1}));
    }
    Entry e;
    QVERIFY(e.ready());
    e.w.load_game(std::vector<Action>{slider, plain_action(ActionKind::change_pitcher)});
    QVERIFY(child<QLineEdit>(e.w, "Edit1_name")->hasFocus());
    QCOMPARE(choices(e.w)[0], 1); // 右投, as the last pitch was thrown
    QTest::keyClicks(child<QLineEdit>(e.w, "Edit1_name"), "Lee");
    e.keys.type("Return A Return");
    QCOMPARE(e.game.pitch_n, 2);
    QCOMPARE(e.game.pitcher_hand[2], 2);
    QCOMPARE(QString::fromStdString(e.game.pitcher_name[2]), QString("Lee"));
}

// 比賽資料… from the menu takes no control character in a name field, nor in the notes but line breaks
// and tabs; the reason shows and 確定 waits until the text is corrected.
void tst_Keys::gameDetailsRefuseControlCharacters() {
    Entry e;
    QVERIFY(e.ready());
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(d && d->objectName() == "Form_game_info");
        auto* ok = child<QPushButton>(*d, "Button_ok");
        auto* notes = child<QPlainTextEdit>(*d, "Memo_notes");
        auto* venue = child<QLineEdit>(*d, "Edit_venue");
        notes->setPlainText(QString("第一行\n\t第二行") + QChar(0x07));
        QVERIFY(!ok->isEnabled());
        QVERIFY(child<QLabel>(*d, "Label_reason")->text().contains("控制字元"));
        notes->setPlainText(QString::fromUtf8("a\0b", 3));
        QVERIFY(!ok->isEnabled());
        notes->setPlainText("第一行\n\t第二行");
        QVERIFY(ok->isEnabled());
        venue->setText(QString("球場") + QChar(0x1b));
        QVERIFY(!ok->isEnabled());
        venue->setText("球場");
        ok->click();
        answered = true;
    });
    child<QAction>(e.w, "N_game_info")->trigger();
    QVERIFY(answered);
    QCOMPARE(e.w.log().info.notes, std::string("第一行\n\t第二行"));
}

// A lineup entered in its dialog from the menu; a left-handed batter's pitches by keys, where 7 is the
// high pitch outside; Alt+B, and 7 is inside again; and the game file's lines naming the batter.
void tst_Keys::lineupFromTheMenuAndKeysThatFollowTheBatter() {
    Entry e;
    QVERIFY(e.ready());
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(d && d->objectName() == "Form_lineup");
        auto* grid = child<QTableWidget>(*d, "StringGrid_lineup");
        grid->item(0, 0)->setText("12");
        grid->item(0, 1)->setText("陳");
        auto* bats = child<QComboBox>(*d, "ComboBox_bats_1");
        bats->setCurrentIndex(bats->findText("左打"));
        grid->item(1, 1)->setText("a/b"); // refused, with its reason, until corrected
        QVERIFY(!child<QPushButton>(*d, "Button_ok")->isEnabled());
        QVERIFY(child<QLabel>(*d, "Label_reason")->text().startsWith("第 2 棒："));
        grid->item(1, 1)->setText("林");
        child<QPushButton>(*d, "Button_ok")->click();
        answered = true;
    });
    child<QAction>(e.w, "N_lineup")->trigger();
    QVERIFY(answered);
    e.w.activateWindow(); // as the desktop gives the window back after a dialog
    QVERIFY(QTest::qWaitForWindowActive(&e.w));
    QCOMPARE(child<QLabel>(e.w, "Label_batter")->text(), QString("第 1 棒 12 陳 左打"));
    // The dialog's two slots are one action: one undo takes both back, one redo puts both in again.
    e.keys.type("Ctrl+Z");
    QCOMPARE(child<QLabel>(e.w, "Label_batter")->text(), QString("第 1 棒"));
    QVERIFY(e.game.lineup[1].name.empty() && e.game.lineup[2].name.empty());
    // What is left to take back is the game's date, taken when the lineup was its first action.
    QVERIFY(!e.game.info.date.empty());
    e.keys.type("Ctrl+Y");
    QCOMPARE(child<QLabel>(e.w, "Label_batter")->text(), QString("第 1 棒 12 陳 左打"));
    QCOMPARE(QString::fromStdString(e.game.lineup[2].name), QString("林"));

    e.keys.type("7 A Return");
    QCOMPARE(e.game.pitch_n, 1);
    QCOMPARE(e.game.pitch_rec[0].pos, 9); // 外角高球
    QCOMPARE(e.game.pitch_bat[0].bats, 'L');
    e.keys.type("Alt+B");
    QCOMPARE(child<QLabel>(e.w, "Label_batter")->text(), QString("第 1 棒 12 陳 右打"));
    e.keys.type("7 A Return");
    QCOMPARE(e.game.pitch_rec[1].pos, 3); // 內角高球
    QCOMPARE(e.game.pitch_bat[1].bats, 'R');

    // The batters' record from the menu shows the plate appearance, pitch by pitch.
    child<QAction>(e.w, "N_batters")->trigger();
    auto* record = e.w.findChild<QDialog*>("Form_batters");
    QVERIFY(record && record->isVisible());
    const QString shown = child<QPlainTextEdit>(*record, "Memo_batters")->toPlainText();
    QVERIFY2(shown.contains("第 1 棒 12 陳 左打  第 1 局  投手 ：打席中\n    1. 快速直球 外角高球 好球\n"
                            "    2. 快速直球 內角高球 好球"),
             qPrintable(shown));

    QTemporaryDir dir;
    const QString path = dir.filePath("g.pitchgame");
    e.session.save(path.toStdString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.contains(R"({"do":"lineup","slots":[{"slot":1,"number":"12","name":"陳","bats":"L"},)"
                           R"({"slot":2,"number":"","name":"林","bats":""}]})"));
    QVERIFY(lines.contains(R"({"do":"bats","hand":"R"})"));
    QCOMPARE(lines.filter(R"("slot":1,"bats":"L","batter_number":"12","batter_name":"陳"})").size(), 1);
    QCOMPARE(lines.filter(R"("slot":1,"bats":"R","batter_number":"12","batter_name":"陳"})").size(), 1);
}

#include "tst_keys.moc"
