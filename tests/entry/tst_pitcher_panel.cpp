// SPDX-License-Identifier: GPL-3.0-or-later
// The pitcher on the mound at a glance: his figures from the log, the panel that shows them, the
// pitch limit, the strike-zone map and the window of every pitcher's map.
#include "entry/Unit_main.h"
#include "entry/pitch_limit.h"
#include "reports/Unit_zone.h"
#include "reports/pitcher_figures.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/game.h"
#include "support/modal.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pitch;
using pitch::testing::answer_message_box;
using pitch::testing::answer_save_dialog;
using pitch::testing::child;
using pitch::testing::Choice;
using pitch::testing::click;
using pitch::testing::pitch_it;
using pitch::testing::SeenBox;

Q_DECLARE_METATYPE(pitch::LimitState)

namespace {

// Plays a game written one letter an action: S called strike, B ball, I intentional ball, W swing and
// miss, F foul, H outfield hit, R home run, G ground-ball force out; N next batter, O runner out, C change
// of pitcher. Pitch i of the game goes to location i % 9 + 1; pitcher k is called 投手k and throws with
// hand k % 2 + 1.
void play_script(GameSession& game, const QString& script) {
    const PitchLog& log = game.log();
    const auto take = [&game](const Action& a) {
        if (!game.apply(a).applied)
            qFatal("a fixture action was refused");
    };
    for (const QChar c : script) {
        const int pos = log.pitch_n % 9 + 1;
        PitchInput in;
        switch (c.toLatin1()) {
        case 'S':
            in = testing::P(1, pos, 1, status::no_swing);
            break;
        case 'B':
            in = testing::P(1, pos, 2, status::no_swing);
            break;
        case 'I':
            in = testing::P(1, pos, 3, status::no_swing);
            break;
        case 'W':
            in = testing::P(1, pos, 1, status::swing_miss);
            break;
        case 'F':
            in = testing::P(1, pos, 1, status::foul, 2, 2);
            break;
        case 'H':
            in = testing::P(1, pos, 1, status::outfield_hit, 3, 3);
            break;
        case 'R':
            in = testing::P(1, pos, 1, status::home_run, 5, 2);
            break;
        case 'G':
            in = testing::P(1, pos, 1, status::force_out, 2, 4);
            break;
        case 'N':
            take(plain_action(ActionKind::next_batter));
            continue;
        case 'O':
            take(plain_action(ActionKind::runner_out));
            continue;
        case 'C':
            take(plain_action(ActionKind::change_pitcher));
            continue;
        case 'l':
        case 'r':
            take(side_action(c.toUpper().toLatin1())); // the batter up bats from that side
            continue;
        default:
            qFatal("unknown action %c", c.toLatin1());
        }
        take(pitch_action(
            testing::named(in, "投手" + std::to_string(log.pitcher_no), log.pitcher_no % 2 + 1)));
    }
}

QString locations_text(const PitcherFigures& f) {
    QString text;
    for (int n : f.locations)
        text += QString::number(n);
    return text;
}

// The figures as the panel shows them, in the order of the expected columns.
QStringList figure_texts(const PitcherFigures& f) {
    return {QString::number(f.pitches), QString::number(f.strikes),
            QString::number(f.balls),   qs(strike_rate_text(f.strikes, f.pitches)),
            qs(first_pitch_text(f)),    QString::number(f.batters),
            QString::number(f.whiffs),  QString::number(f.hits)};
}

QStringList panel_texts(const PitcherPanel& p) {
    return {child<QLabel>(p, "Label_pitches")->text(),     child<QLabel>(p, "Label_strikes")->text(),
            child<QLabel>(p, "Label_balls")->text(),       child<QLabel>(p, "Label_strike_rate")->text(),
            child<QLabel>(p, "Label_first_pitch")->text(), child<QLabel>(p, "Label_batters")->text(),
            child<QLabel>(p, "Label_whiffs")->text(),      child<QLabel>(p, "Label_hits")->text()};
}

const Choice strike{}; // 快速直球, 內角低球, 好球, 未揮棒

} // namespace

class tst_PitcherPanel : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void figures_data();
    void figures();
    void strikeRate_data();
    void strikeRate();
    void limitState_data();
    void limitState();
    void heldLimit_data();
    void heldLimit();
    void labelsFollowTheEntry();
    void pitchLimitFromTheMenu();
    void zoneMapCells_data();
    void zoneMapCells();
    void zoneWindowShowsAndSavesEveryPitcher();
    void zoneMapsBySide();
    void mainWindowFitsTheScreen();
    void lineFollowsTheGame();
    void lineHeightFollowsItsTextAndFont();

  private:
    QTemporaryDir settings_dir_;
};

void tst_PitcherPanel::initTestCase() {
    // The limit is kept between runs: a folder of this run's own, never the user's settings.
    QVERIFY(settings_dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
}

void tst_PitcherPanel::figures_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("pitcher"); // 0: the one on the mound, as the panel shows him
    QTest::addColumn<QString>("name_box");
    QTest::addColumn<int>("hand_choice");
    QTest::addColumn<QStringList>(
        "figures"); // pitches, strikes, balls, rate, first pitch, batters, whiffs, hits
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QString>("locations"); // pitches at codes 1..9

    using L = QStringList;
    QTest::newRow("no pitch: the name box and hand choice")
        << "" << 0 << "李投手" << 2 << L{"0", "0", "0", "-", "0/0", "0", "0", "0"} << "李投手"
        << "右投"
        << "000000000";
    QTest::newRow("one pitch: the stored name, not the box")
        << "S" << 0 << "改了" << 1 << L{"1", "1", "0", "100.0%", "1/1", "1", "0", "0"} << "投手1"
        << "右投"
        << "100000000";
    QTest::newRow("at-bat spanning a change: the new pitcher starts at 2-0")
        << "BBCSW" << 0 << "" << 1 << L{"2", "2", "0", "100.0%", "0/0", "1", "1", "0"} << "投手2"
        << "左投"
        << "001100000";
    QTest::newRow("at-bat spanning a change: the pitcher who left")
        << "BBCSW" << 1 << "" << 1 << L{"2", "0", "2", "0.0%", "0/1", "1", "0", "0"} << "投手1"
        << "右投"
        << "110000000";
    QTest::newRow("intentional walk, then a first-pitch strike")
        << "IIIINS" << 0 << "" << 1 << L{"5", "1", "4", "20.0%", "1/2", "2", "0", "0"} << "投手1"
        << "右投"
        << "111110000";
    QTest::newRow("fouls with two strikes keep the count")
        << "SSFFW" << 0 << "" << 1 << L{"5", "5", "0", "100.0%", "1/1", "1", "1", "0"} << "投手1"
        << "右投"
        << "111110000";
    QTest::newRow("a hit on the first pitch, a ball, a home run")
        << "HNBRN" << 0 << "" << 1 << L{"3", "2", "1", "66.7%", "1/2", "2", "0", "2"} << "投手1"
        << "右投"
        << "111000000";
    QTest::newRow("the pitch that started an at-bat")
        << "WWWNB" << 0 << "" << 1 << L{"4", "3", "1", "75.0%", "1/2", "2", "3", "0"} << "投手1"
        << "右投"
        << "111100000";
    QTest::newRow("that pitch undone: the next batter not yet faced")
        << "WWWN" << 0 << "" << 1 << L{"3", "3", "0", "100.0%", "1/1", "1", "3", "0"} << "投手1"
        << "右投"
        << "111000000";
    QTest::newRow("a third out on the bases starts the count again")
        << "SBOOOS" << 0 << "" << 1 << L{"3", "2", "1", "66.7%", "2/2", "1", "0", "0"} << "投手1"
        << "右投"
        << "111000000";
    QTest::newRow("a ground out, then a new pitcher not yet pitched")
        << "GNC" << 0 << "新投手" << 1 << L{"0", "0", "0", "-", "0/0", "0", "0", "0"} << "新投手"
        << "左投"
        << "000000000";
    QTest::newRow("a pitcher number skipped by two changes")
        << "SCC" << 2 << "" << 1 << L{"0", "0", "0", "-", "0/0", "0", "0", "0"} << ""
        << ""
        << "000000000";
}

// The window-free figures, and the panel showing those of the pitcher on the mound after the log was
// replayed into the window's log (as taking back an action does).
void tst_PitcherPanel::figures() {
    QFETCH(QString, script);
    QFETCH(int, pitcher);
    QFETCH(QString, name_box);
    QFETCH(int, hand_choice);
    QFETCH(QStringList, figures);
    QFETCH(QString, name);
    QFETCH(QString, hand);
    QFETCH(QString, locations);

    GameSession game;
    TForm_M w(game);
    play_script(game, script);
    const std::string box = name_box.toStdString();
    const PitcherFigures f = pitcher ? pitcher_figures(game.log(), pitcher)
                                     : current_pitcher_figures(game.log(), box, hand_choice);
    QCOMPARE(figure_texts(f), figures);
    QCOMPARE(qs(f.name), name);
    QCOMPARE(qs(RadioGroup_st.label(f.hand)), hand);
    QCOMPARE(locations_text(f), locations);

    if (pitcher)
        return;
    child<QLineEdit>(w, "Edit1_name")->setText(name_box);
    child<RadioGroup>(w, "RadioGroup_st")->setItemIndex(hand_choice - 1);
    w.show_log();
    const PitcherPanel& panel = *child<PitcherPanel>(w, "Panel_pitcher");
    QCOMPARE(panel_texts(panel), figures);
    QCOMPARE(child<QLabel>(panel, "Label_name")->text(), name);
    QCOMPARE(child<QLabel>(panel, "Label_hand")->text(), hand);
    for (std::int32_t pos = 1; pos <= 9; ++pos)
        QCOMPARE(child<ZoneMap>(panel, "Map_zone")->count(pos), f.at(pos));
}

void tst_PitcherPanel::strikeRate_data() {
    QTest::addColumn<int>("strikes");
    QTest::addColumn<int>("pitches");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << 0 << "-";
    QTest::newRow("all") << 7 << 7 << "100.0%";
    QTest::newRow("no strike") << 0 << 3 << "0.0%";
    QTest::newRow("two of three up") << 2 << 3 << "66.7%";
    QTest::newRow("one of three down") << 1 << 3 << "33.3%";
    QTest::newRow("55 of 87") << 55 << 87 << "63.2%";
    QTest::newRow("half, even stays") << 1 << 16 << "6.2%";   // 6.25
    QTest::newRow("half, odd goes up") << 3 << 16 << "18.8%"; // 18.75
    QTest::newRow("just above half") << 1 << 999 << "0.1%";   // 0.1001
    QTest::newRow("a full log") << 998 << 999 << "99.9%";
}

void tst_PitcherPanel::strikeRate() {
    QFETCH(int, strikes);
    QFETCH(int, pitches);
    QFETCH(QString, text);
    QCOMPARE(qs(strike_rate_text(strikes, pitches)), text);
}

void tst_PitcherPanel::limitState_data() {
    QTest::addColumn<int>("pitches");
    QTest::addColumn<int>("limit");
    QTest::addColumn<LimitState>("state");
    QTest::newRow("84 of 100") << 84 << 100 << LimitState::normal;
    QTest::newRow("85 of 100") << 85 << 100 << LimitState::warning;
    QTest::newRow("99 of 100") << 99 << 100 << LimitState::warning;
    QTest::newRow("100 of 100") << 100 << 100 << LimitState::alarm;
    QTest::newRow("120 of 100") << 120 << 100 << LimitState::alarm;
    QTest::newRow("8 of 10 (85% is 8.5)") << 8 << 10 << LimitState::normal;
    QTest::newRow("9 of 10") << 9 << 10 << LimitState::warning;
    QTest::newRow("no limit") << 500 << 0 << LimitState::normal;
    QTest::newRow("no pitch, limit 1") << 0 << 1 << LimitState::normal;
}

void tst_PitcherPanel::limitState() {
    QFETCH(int, pitches);
    QFETCH(int, limit);
    QFETCH(LimitState, state);
    QCOMPARE(limit_state(pitches, limit), state);
}

// The scorer's own limit once he set one, else the day's where its table sets a maximum, else his default.
void tst_PitcherPanel::heldLimit_data() {
    QTest::addColumn<int>("pitches");
    QTest::addColumn<int>("own");
    QTest::addColumn<bool>("own_set");
    QTest::addColumn<int>("day_left"); // -1: the day's table sets no maximum
    QTest::addColumn<LimitState>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("his own, the day's aside")
        << 100 << 100 << true << 40 << LimitState::alarm << "投球數已達上限（100 球）";
    QTest::newRow("his own below it") << 60 << 100 << true << 40 << LimitState::normal << "";
    QTest::newRow("the day's reached")
        << 40 << 100 << false << 40 << LimitState::alarm << "投球數已達當日上限（40 球）";
    QTest::newRow("the day's near") << 35 << 100 << false << 40 << LimitState::warning << "";
    QTest::newRow("nothing left today")
        << 0 << 100 << false << 0 << LimitState::alarm << "投球數已達當日上限（0 球）";
    QTest::newRow("no day's maximum: the default")
        << 100 << 100 << false << -1 << LimitState::alarm << "投球數已達上限（100 球）";
    QTest::newRow("no limit at all") << 500 << 0 << true << -1 << LimitState::normal << "";
}

void tst_PitcherPanel::heldLimit() {
    QFETCH(int, pitches);
    QFETCH(int, own);
    QFETCH(bool, own_set);
    QFETCH(int, day_left);
    QFETCH(LimitState, state);
    QFETCH(QString, text);
    const HeldLimit held =
        held_limit(pitches, own, own_set, day_left < 0 ? std::nullopt : std::optional(day_left));
    QCOMPARE(held.state, state);
    QCOMPARE(QString::fromStdString(limit_reached_text(held)), text);
}

void tst_PitcherPanel::labelsFollowTheEntry() {
    GameSession game;
    TForm_M w(game);
    w.show();
    const PitcherPanel& panel = *child<PitcherPanel>(w, "Panel_pitcher");

    // Before his first pitch the panel follows the name box and the hand choice.
    child<QLineEdit>(w, "Edit1_name")->insert("王投手");
    QCOMPARE(child<QLabel>(panel, "Label_name")->text(), QString("王投手"));
    QCOMPARE(child<QLabel>(panel, "Label_hand")->text(), QString("左投"));
    child<RadioGroup>(w, "RadioGroup_st")->item(1)->click();
    QCOMPARE(child<QLabel>(panel, "Label_hand")->text(), QString("右投"));

    pitch_it(w, strike);
    QCOMPARE(panel_texts(panel), (QStringList{"1", "1", "0", "100.0%", "1/1", "1", "0", "0"}));
    QCOMPARE(child<ZoneMap>(panel, "Map_zone")->count(1), 1);
    child<QLineEdit>(w, "Edit1_name")->insert("二"); // stored at his first pitch: later edits change nothing
    child<RadioGroup>(w, "RadioGroup_st")->item(0)->click();
    QCOMPARE(child<QLabel>(panel, "Label_name")->text(), QString("王投手"));
    QCOMPARE(child<QLabel>(panel, "Label_hand")->text(), QString("右投"));

    // A click on the map picks the location of the next pitch.
    const QRect outside_high = child<ZoneMap>(panel, "Map_zone")->cell_rect(9);
    QTest::mouseClick(child<ZoneMap>(panel, "Map_zone"), Qt::LeftButton, {}, outside_high.center());
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_pos")->itemIndex(), 8);
    child<RadioGroup>(w, "RadioGroup_gb")->item(1)->click();
    click(child<QPushButton>(w, "Button_ok"));
    QCOMPARE(panel_texts(panel), (QStringList{"2", "1", "1", "50.0%", "1/1", "1", "0", "0"}));
    QCOMPARE(child<ZoneMap>(panel, "Map_zone")->count(9), 1);

    // A new pitcher starts from nothing, under the name typed for him.
    click(child<QPushButton>(w, "Button_change"));
    QCOMPARE(panel_texts(panel), (QStringList{"0", "0", "0", "-", "0/0", "0", "0", "0"}));
    QCOMPARE(child<QLabel>(panel, "Label_name")->text(), QString());
    child<QLineEdit>(w, "Edit1_name")->insert("李");
    QCOMPARE(child<QLabel>(panel, "Label_name")->text(), QString("李"));
    QCOMPARE(child<ZoneMap>(panel, "Map_zone")->count(9), 0);

    // Undo takes back the change and the ball: the panel shows the first pitcher as after his strike.
    child<QAction>(w, "N_undo")->trigger();
    child<QAction>(w, "N_undo")->trigger();
    QCOMPARE(panel_texts(panel), (QStringList{"1", "1", "0", "100.0%", "1/1", "1", "0", "0"}));
    QCOMPARE(child<QLabel>(panel, "Label_name")->text(), QString("王投手"));
    QCOMPARE(child<ZoneMap>(panel, "Map_zone")->count(9), 0);
    child<QAction>(w, "N_redo")->trigger();
    QCOMPARE(child<ZoneMap>(panel, "Map_zone")->count(9), 1);
}

void tst_PitcherPanel::pitchLimitFromTheMenu() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path() + "/fresh");
    QCOMPARE(stored_pitch_limit(), kDefaultPitchLimit);

    GameSession game;
    TForm_M w(game);
    w.show();
    QAction* item = w.findChild<QAction*>("N_limit");
    QVERIFY(item);
    const auto set_limit = [&](int limit, bool accept) {
        int shown = -1;
        testing::when_modal<TForm_limit>([=, &shown](TForm_limit* d) {
            shown = child<QSpinBox>(*d, "SpinEdit_limit")->value();
            child<QSpinBox>(*d, "SpinEdit_limit")->setValue(limit);
            click(child<QPushButton>(*d, accept ? "Button_ok" : "Button_cancel"));
        });
        item->trigger();
        return shown;
    };
    QCOMPARE(set_limit(50, false), kDefaultPitchLimit); // cancelled: nothing changes
    QCOMPARE(stored_pitch_limit(), kDefaultPitchLimit);
    QCOMPARE(set_limit(10, true), kDefaultPitchLimit);
    QCOMPARE(stored_pitch_limit(), 10);

    // No box may ever come up while pitches are entered: any modal window fails the test.
    bool modal_seen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modal_seen = true;
            m->close();
        }
    });
    watch.start(5);
    const QPalette normal =
        child<PitcherPanel>(w, "Panel_pitcher")->findChild<QLabel*>("Label_pitches")->palette();
    const Choice ball{0, 0, 1, 0, 0, 0};
    for (int k = 1; k <= 10; ++k) {
        pitch_it(w, k % 4 == 0 ? strike : ball); // balls, a strike each fourth pitch: walks
        click(child<QPushButton>(w, "Button_next"));
        QCoreApplication::processEvents();
        const QLabel* count = child<PitcherPanel>(w, "Panel_pitcher")->findChild<QLabel*>("Label_pitches");
        const LimitState expected = k < 9    ? LimitState::normal
                                    : k < 10 ? LimitState::warning
                                             : LimitState::alarm;
        QCOMPARE(count->text(), QString::number(k));
        if (expected == LimitState::normal) {
            QCOMPARE(count->palette().color(QPalette::WindowText), normal.color(QPalette::WindowText));
            QVERIFY(!count->autoFillBackground());
        } else {
            QCOMPARE(count->palette().color(QPalette::Window), limit_colours(expected).background);
            QCOMPARE(count->palette().color(QPalette::WindowText), limit_colours(expected).text);
            QVERIFY(count->autoFillBackground());
        }
        QCOMPARE(child<QLabel>(w, "Label_limit")->text().isEmpty(), expected != LimitState::alarm);
    }
    QVERIFY(child<QLabel>(w, "Label_limit")->text().contains("10"));
    QVERIFY(w.statusBar()->isAncestorOf(child<QLabel>(w, "Label_limit")));
    QVERIFY(!modal_seen);

    // A new pitcher is well under the limit again.
    click(child<QPushButton>(w, "Button_change"));
    QVERIFY(
        !child<PitcherPanel>(w, "Panel_pitcher")->findChild<QLabel*>("Label_pitches")->autoFillBackground());
    QVERIFY(child<QLabel>(w, "Label_limit")->text().isEmpty());

    // Kept for the next game.
    GameSession next_game;
    TForm_M next(next_game);
    item = next.findChild<QAction*>("N_limit");
    QCOMPARE(set_limit(0, true), 10);
    QCOMPARE(stored_pitch_limit(), 0); // no limit
}

void tst_PitcherPanel::zoneMapCells_data() {
    QTest::addColumn<int>("pos");
    for (int pos = 1; pos <= 9; ++pos)
        QTest::newRow(labels::pos[static_cast<std::size_t>(pos - 1)].data()) << pos;
}

// Each location's cell stands under its lane and beside its height, as the location's label says; it
// alone is shaded when it holds every pitch; and a click on it picks that location.
void tst_PitcherPanel::zoneMapCells() {
    QFETCH(int, pos);
    GameSession game;
    TForm_M w(game);
    w.show();
    ZoneMap& map = *child<ZoneMap>(w, "Map_zone");
    const QPoint centre = map.cell_rect(pos).center();
    QString lane, height;
    for (int i = 0; i < 3; ++i) {
        const QRect l = map.lane_caption_rect(i), h = map.height_caption_rect(i);
        if (centre.x() >= l.left() && centre.x() <= l.right())
            lane = ZoneMap::lane_caption(i);
        if (centre.y() >= h.top() && centre.y() <= h.bottom())
            height = ZoneMap::height_caption(i);
    }
    QCOMPARE(lane + height + "球", qs(labels::pos[static_cast<std::size_t>(pos - 1)]));
    QCOMPARE(map.pos_at(centre), pos);

    std::array<int, 9> counts{};
    counts[static_cast<std::size_t>(pos - 1)] = 3;
    map.set_counts(counts);
    const QImage picture = map.grab().toImage();
    const QColor full = map.palette().color(QPalette::Highlight), empty = map.palette().color(QPalette::Base);
    for (int p = 1; p <= 9; ++p) {
        const QPoint corner = map.cell_rect(p).topLeft() + QPoint(3, 3); // clear of the grid and the count
        QCOMPARE(picture.pixelColor(corner), p == pos ? full : empty);
    }

    QTest::mouseClick(&map, Qt::LeftButton, {}, centre);
    QCOMPARE(child<RadioGroup>(w, "RadioGroup_pos")->itemIndex(), pos - 1);
}

void tst_PitcherPanel::zoneWindowShowsAndSavesEveryPitcher() {
    GameSession game;
    play_script(game, "SSWNBC"); // pitcher 1: 4 pitches
    play_script(game, "C");      // pitcher 2 never pitches
    play_script(game, "HN");     // pitcher 3: 1 pitch
    TForm_zone form(game.log());
    form.show();
    const ZoneMap* first = form.findChild<ZoneMap*>("ZoneMap_1");
    QVERIFY(first);
    QVERIFY(!form.findChild<ZoneMap*>("ZoneMap_2"));
    const ZoneMap* third = form.findChild<ZoneMap*>("ZoneMap_3");
    QVERIFY(third);
    QCOMPARE(first->count(1) + first->count(2) + first->count(3) + first->count(4), 4);
    QCOMPARE(third->count(5), 1);
    QStringList names;
    for (const QLabel* l : form.findChild<QWidget*>("Panel_maps")->findChildren<QLabel*>())
        names << l->text();
    QCOMPARE(names, (QStringList{"好球帶分布圖（全部）", "投手 1：投手1（4 球）", "投手 3：投手3（1 球）"}));
    // Its save dialog names the window and offers PNG pictures, with no name proposed yet.
    const SaveDialog* dialog = form.findChild<SaveDialog*>("SaveDialog_zone");
    QCOMPARE(dialog->title(), QString("儲存 好球帶分布圖"));
    QCOMPARE(dialog->filter(), QString("PNG 圖片 (*.png)"));
    QVERIFY(dialog->fileName().isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("maps.png");
    answer_save_dialog(path);
    click(form.findChild<QPushButton*>("zone_save"));
    QImage saved(path, "PNG");
    QVERIFY(!saved.isNull());
    QVERIFY(saved.width() >= first->width() + third->width());
    // A name typed without a suffix gets ".png"; one with its own suffix keeps it.
    answer_save_dialog(dir.filePath("maps2"));
    click(form.findChild<QPushButton*>("zone_save"));
    QVERIFY(!QImage(dir.filePath("maps2.png"), "PNG").isNull());
    QVERIFY(!QFileInfo::exists(dir.filePath("maps2")));

    // A file that cannot be created (a link into a folder that is gone): the error names it, and the
    // program goes on.
    QTemporaryDir other;
    const QString bad = other.filePath("link.png");
    QVERIFY(QFile::link(other.filePath("gone/maps.png"), bad));
    answer_save_dialog(bad);
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Ok, seen);
    click(form.findChild<QPushButton*>("zone_save"));
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, "Cannot create file " + bad);
}

// The panel's map and the maps window count all batters or those of one side, as chosen; the picture
// saved says which.
void tst_PitcherPanel::zoneMapsBySide() {
    GameSession game;
    play_script(game, "lSSSNrSSSNS"); // locations 1-3 to a left-handed batter, 4-6 to a right-handed
                                      // one, 7 to one of unknown side
    const PitcherFigures f = pitcher_figures(game.log(), 1);
    PitcherPanel panel;
    panel.show_figures(f, LimitState::normal);
    QComboBox* side = child<QComboBox>(panel, "ComboBox_side");
    QCOMPARE(side->focusPolicy(), Qt::NoFocus); // pitch keys keep the keyboard
    const ZoneMap* map = child<ZoneMap>(panel, "Map_zone");
    const auto counts = [](const ZoneMap* m) {
        QString text;
        for (int pos = 1; pos <= 9; ++pos)
            text += QString::number(m->count(pos));
        return text;
    };
    const QStringList expected{"111111100", "111000000", "000111000"}; // 全部, 對左打, 對右打
    for (int i : {1, 2, 0}) {
        side->setCurrentIndex(i);
        QCOMPARE(counts(map), expected[i]);
    }
    // The filter holds for the next figures too.
    side->setCurrentIndex(1);
    panel.show_figures(f, LimitState::normal);
    QCOMPARE(counts(map), expected[1]);
    // The count and the result from the button's menu, which never takes the keyboard either: each
    // batter took a strike at 0-0, 1-0 and 2-0, none swung.
    auto* more = child<ZoneFilterButton>(panel, "Button_zone_filter");
    QCOMPARE(more->focusPolicy(), Qt::NoFocus);
    side->setCurrentIndex(0);
    more->choose(1, 2); // 球數領先
    QCOMPARE(counts(map), QString("011011000"));
    more->choose(2, 2); // 好球未揮
    QCOMPARE(counts(map), QString("011011000"));
    more->choose(2, 1); // 揮棒落空
    QCOMPARE(counts(map), QString("000000000"));
    QCOMPARE(more->toolTip(), QString("球數領先，揮棒落空"));
    more->choose(1, 0);
    more->choose(2, 0);
    QCOMPARE(counts(map), expected[0]);
    side->setCurrentIndex(1);

    TForm_zone form(game.log());
    form.show();
    child<QComboBox>(form, "ComboBox_side")->setCurrentIndex(2);
    QCOMPARE(counts(child<ZoneMap>(form, "ZoneMap_1")), expected[2]);
    QCOMPARE(child<QLabel>(form, "Label_heading")->text(), QString("好球帶分布圖（對右打）"));
    QStringList captions; // the name under a map counts the pitches it holds
    for (const QLabel* l : child<QWidget>(form, "Panel_maps")->findChildren<QLabel*>())
        captions << l->text();
    QVERIFY2(captions.contains("投手 1：投手1（3 球）"), qPrintable(captions.join('|')));
    // Shown again, it keeps the choice.
    form.hide();
    form.show();
    QCOMPARE(counts(child<ZoneMap>(form, "ZoneMap_1")), expected[2]);
}

// The main window keeps a fixed size that leaves room on a 1366×768 screen for a task bar (40 pixels)
// and a window manager's title bar and borders, in screen pixels at whatever scale the test runs.
void tst_PitcherPanel::mainWindowFitsTheScreen() {
    GameSession game;
    TForm_M w(game);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const double scale = w.devicePixelRatioF();
    qInfo("main window %dx%d at scale %.2f", w.width(), w.height(), scale);
    const int title_bar = 32, borders = 8;
    QVERIFY(w.frameGeometry().width() * scale + borders <= 1366);
    QVERIFY(w.frameGeometry().height() * scale + title_bar <= 768 - 40);
    QCOMPARE(w.minimumSize(), w.maximumSize());
}

// The line under the figures: the pitcher on the mound's, through undo, and a new pitcher's from nothing.
void tst_PitcherPanel::lineFollowsTheGame() {
    GameSession game;
    TForm_M w(game);
    w.show();
    const QLabel* line = child<QLabel>(*child<PitcherPanel>(w, "Panel_pitcher"), "Label_line");
    QCOMPARE(line->text(),
             QStringLiteral("0.0 局 打者 0 被安打 0 滾地 0 飛球 0\n三振 0（看 0） 四壞 0（故意 0） "
                            "觸身 0\n首球好球後勝 0/0（-）"));
    play_script(game, "SSWNBBBBNSOH");
    w.show_log();
    QCOMPARE(line->text(),
             QStringLiteral("0.2 局 打者 3 被安打 1 滾地 0 飛球 1\n三振 1（看 0） 四壞 1（故意 0） "
                            "觸身 0\n首球好球後勝 1/2（50.0%）"));
    // A picture for the eyes, where PITCH_SHOTS_DIR names a folder (run again with QT_SCALE_FACTOR=1.25).
    if (const QString dir = qEnvironmentVariable("PITCH_SHOTS_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/main-line-%1.png").arg(qRound(w.devicePixelRatioF() * 100)));
    child<QAction>(w, "N_undo")->trigger(); // the hit
    QVERIFY(line->text().startsWith(QStringLiteral("0.2 局 打者 3 被安打 0")));
    click(child<QPushButton>(w, "Button_change"));
    QVERIFY(line->text().startsWith(QStringLiteral("0.0 局 打者 0 ")));
}

// His line takes the height its text needs at the panel's width, again after each change of its text or
// font.
void tst_PitcherPanel::lineHeightFollowsItsTextAndFont() {
    PitcherPanel panel;
    panel.resize(panel.sizeHint().width(), 1000);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QLabel* line = child<QLabel>(panel, "Label_line");
    const auto height_of = [&](const QString& text) {
        line->setText(text);
        panel.layout()->activate();
        return line->height();
    };
    const int one = height_of(QStringLiteral("1"));
    QVERIFY(one > 0);
    QCOMPARE(height_of(QStringLiteral("1\n2\n3")), 3 * one);
    QCOMPARE(height_of(QStringLiteral("1\n2\n3\n4\n5\n6")), 6 * one);
    const int wrapped = height_of(QString(120, u'投')); // wider than the panel: it wraps
    QVERIFY2(wrapped >= 3 * one, qPrintable(QString::number(wrapped)));
    QCOMPARE(height_of(QStringLiteral("1")), one);
    line->setFont(ming_font(24));
    panel.layout()->activate();
    QVERIFY2(line->height() > one, qPrintable(QString::number(line->height())));
}

QTEST_MAIN(tst_PitcherPanel)
#include "tst_pitcher_panel.moc"
