// SPDX-License-Identifier: GPL-3.0-or-later
// The live view over plain HTTP and WebSockets: what it refuses, the state it serves against a game
// counted by hand, its window and its settings.
#include "entry/batters.h"
#include "entry/pitch_limit.h"
#include "library/library.h"
#include "live/Unit_live.h"
#include "live/live_server.h"
#include "live/live_settings.h"
#include "live/live_view.h"
#include "support/entry_window.h"
#include "support/game.h"
#include "support/live.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

using namespace pitch;
using namespace pitch::testing;

// Runs the live view inside a whole Session and talks to it over loopback as a phone would, with
// plain requests and WebSocket viewers. Tests that need the view running get its address, token
// included, from start_live, and build their other requests from that address with route and
// token_of. Program and test share one process, so a check on something that arrives later waits
// with qWaitFor, which keeps the event loop turning. The tests share only the stored settings and
// the library file, so settings are first moved to a temporary directory and then reset before
// each case.
class tst_Live : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void storedSettings_data();
    void storedSettings();
    void refusals_data();
    void refusals();
    void renewedTokenShutsOutOldLinks();
    void fullAtTheSixtyFifthViewer();
    void misbehavingViewerIsDropped();
    void portInUse();
    void slowRequestIsCut();
    void stateOfAHandCountedGame();
    void workloadFromTheLibrary();

  private:
    // A member, not a local, because the directory is deleted with its object and the settings
    // must last through all the tests.
    QTemporaryDir settings_dir_;
};

void tst_Live::initTestCase() {
    QVERIFY(settings_dir_.isValid());
    // setPath reaches only QSettings objects made after it, so this has to come before the first
    // use of program_settings().
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
}

// Each case starts from settings that never had the view on.
void tst_Live::init() {
    // Removing the group's name removes the keys under it, live/token and live/port included. Qt
    // Test calls init() before each data row as well, so a token kept by one row of storedSettings
    // is gone for the next.
    program_settings().remove(QStringLiteral("live"));
    // Reset separately because stateOfAHandCountedGame leaves a limit of 4 behind, which would
    // otherwise reach whichever test runs next.
    store_pitch_limit(kDefaultPitchLimit);
}

// An invalid QVariant means that the key is not written at all, which is a different case from a
// key holding a bad value.
void tst_Live::storedSettings_data() {
    QTest::addColumn<QVariant>("token");
    QTest::addColumn<QVariant>("port");
    QTest::addColumn<QString>("used_token"); // empty: a new one
    QTest::addColumn<int>("used_port");
    QTest::newRow("nothing stored") << QVariant() << QVariant() << QString() << kDefaultLivePort;
    QTest::newRow("a token written by hand") << QVariant("00112233445566778899aabbccddeeff") << QVariant(9000)
                                             << "00112233445566778899aabbccddeeff" << 9000;
    QTest::newRow("capitals are the same digits")
        << QVariant("00112233445566778899AABBCCDDEEFF") << QVariant(9000)
        << "00112233445566778899aabbccddeeff" << 9000;
    // One digit short of the 32 a token needs. Port 0, which would let the system choose a port,
    // counts as unusable too.
    QTest::newRow("31 digits") << QVariant("00112233445566778899aabbccddeef") << QVariant(0) << QString()
                               << kDefaultLivePort;
    // The length is right here, so only the final g can make the token unfit.
    QTest::newRow("not hex") << QVariant("00112233445566778899aabbccddeefg") << QVariant("x") << QString()
                             << kDefaultLivePort;
    // Ports end at 65535. A plain cut to 16 bits would turn 70000 into 4464 and pass for a real
    // port, so the row expects the default instead.
    QTest::newRow("port out of range") << QVariant() << QVariant(70000) << QString() << kDefaultLivePort;
}

// Writes the row's values as raw settings, reads them back through stored_live_settings(), and
// checks that whatever was stored yields a well-formed token and a usable port.
void tst_Live::storedSettings() {
    QFETCH(QVariant, token);
    QFETCH(QVariant, port);
    QFETCH(QString, used_token);
    QFETCH(int, used_port);
    {
        // The inner block destroys this object, and so syncs it, before the settings are read
        // back.
        QSettings s = program_settings();
        if (token.isValid())
            s.setValue(QStringLiteral("live/token"), token);
        if (port.isValid())
            s.setValue(QStringLiteral("live/port"), port);
    }
    const LiveSettings live = stored_live_settings();
    // A stored token and port alone must not switch the view on.
    QCOMPARE(live.enabled, false); // off until turned on
    QCOMPARE(live.port, used_port);
    QVERIFY(is_live_token(live.token));
    // Lower case is required of both kinds of token, the one read back and the one newly made.
    QCOMPARE(live.token, live.token.toLower());
    if (!used_token.isEmpty()) {
        QCOMPARE(live.token, used_token);
    } else {
        // A new token is kept at once: the next run gives the same addresses.
        QVERIFY(live.token != token.toString().toLower());
        QCOMPARE(stored_live_settings().token, live.token);
    }
}

// The rows answered with 200 are the counterpart to the refusals: they show that the same requests
// succeed with the right token, method and path.
void tst_Live::refusals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token"); // "good": the view's token; a null text: none
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");

    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("the page") << "/"
                              << "good" << QByteArray("GET") << 200 << html;
    QTest::newRow("its script") << "/live.js"
                                << "good" << QByteArray("GET") << 200
                                << QByteArray("text/javascript; charset=utf-8");
    QTest::newRow("its style") << "/live.css"
                               << "good" << QByteArray("GET") << 200 << QByteArray("text/css; charset=utf-8");
    QTest::newRow("the state") << "/state.json"
                               << "good" << QByteArray("GET") << 200 << QByteArray("application/json");
    QTest::newRow("no token") << "/state.json" << QString() << QByteArray("GET") << 403 << html;
    QTest::newRow("no token, the page") << "/" << QString() << QByteArray("GET") << 403 << html;
    // An empty text is not a null one: this row sends a token with nothing in it, while the rows
    // with QString() send none.
    QTest::newRow("empty token") << "/state.json"
                                 << "" << QByteArray("GET") << 403 << html;
    // Made of valid hex digits, so it has to fail by comparison with the view's token and not by
    // its form.
    QTest::newRow("wrong token") << "/state.json"
                                 << "ffffffffffffffffffffffffffffffff" << QByteArray("GET") << 403 << html;
    // Becomes the real token with a 0 after it. A comparison of only the beginning would let it
    // through.
    QTest::newRow("the token and more") << "/state.json"
                                        << "good0" << QByteArray("GET") << 403 << html;
    QTest::newRow("no token, the script") << "/live.js" << QString() << QByteArray("GET") << 403 << html;
    QTest::newRow("POST") << "/state.json"
                          << "good" << QByteArray("POST") << 405 << html;
    QTest::newRow("PUT") << "/"
                         << "good" << QByteArray("PUT") << 405 << html;
    QTest::newRow("DELETE") << "/"
                            << "good" << QByteArray("DELETE") << 405 << html;
    // Fixes the order of the checks: the method is judged before the token, so the answer is 405
    // and not 403.
    QTest::newRow("POST without a token") << "/" << QString() << QByteArray("POST") << 405 << html;
    QTest::newRow("no such page") << "/etc/passwd"
                                  << "good" << QByteArray("GET") << 404 << html;
    // The path exists only for WebSocket upgrades; an ordinary GET gets the same 404 as an unknown
    // page, even with the right token.
    QTest::newRow("the WebSocket's path without the upgrade") << "/live"
                                                              << "good" << QByteArray("GET") << 404 << html;
    // The path is 3001 characters long and names no page either, so the length has to be judged
    // before the path is looked up: 414, not 404.
    QTest::newRow("a long address") << "/" + QString(3000, u'a') << "good" << QByteArray("GET") << 414
                                    << html;
}

// Sends one request per row and checks the status, then the headers that every answer must carry,
// whether it serves or refuses.
void tst_Live::refusals() {
    QFETCH(QString, path);
    QFETCH(QString, token);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    Session s;
    // The name gives the refusals something to leak; without it the check on the body below would
    // prove nothing.
    child<QLineEdit>(s.m(), "Edit1_name")->insert(QStringLiteral("林投手"));
    pitch_it(s.m(), {});
    const QUrl page = start_live(s.m(), free_port());
    // Replaces only the placeholder, so good0 keeps its extra digit. A null, empty or wrong token
    // goes out as it stands.
    if (token.startsWith(QStringLiteral("good")))
        token.replace(QStringLiteral("good"), token_of(page));
    const HttpAnswer a = http(route(page, path, token), method);
    QCOMPARE(a.status, status);
    QCOMPARE(a.header("Content-Type"), type);
    // The length is in bytes, not characters: the body is a QByteArray, and a Chinese character in
    // UTF-8 usually takes three bytes.
    QCOMPARE(a.header("Content-Length"), QByteArray::number(a.body.size()));
    QCOMPARE(a.header("Cache-Control"), QByteArray("no-store"));
    QCOMPARE(a.header("X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(a.header("Referrer-Policy"), QByteArray("no-referrer"));
    const QByteArray csp = a.header("Content-Security-Policy");
    QVERIFY(csp.contains("default-src 'none'"));
    QVERIFY(csp.contains("script-src 'self'"));
    // One search covers every source keyword of that kind, such as 'unsafe-inline' and
    // 'unsafe-eval'.
    QVERIFY(!csp.contains("unsafe"));
    if (status == 405)
        QCOMPARE(a.header("Allow"), QByteArray("GET"));
    // A refusal says nothing of the game, nor of the token.
    if (status != 200) {
        QVERIFY(!a.body.contains(QStringLiteral("林投手").toUtf8()));
        // The token is part of the requested address, so an error page that repeated the address
        // would give it away.
        QVERIFY(!a.body.contains(token_of(page).toLatin1()));
    }
}

// Changes the token while a viewer is connected, then tries the old address in each way it can be
// used: the open socket, the state, the page and a new socket.
void tst_Live::renewedTokenShutsOutOldLinks() {
    Session s;
    const QUrl old_page = start_live(s.m(), free_port());
    Viewer viewer(old_page);
    QVERIFY(viewer.connected());
    QDialog* w = open_live_window(s.m());
    QCOMPARE(child<QLabel>(*w, "Label_viewers")->text(), QStringLiteral("觀看人數：1"));
    QCOMPARE(child<QLabel>(s.m(), "Label_live")->text(), QStringLiteral("即時畫面：1 人觀看"));

    click(child<QPushButton>(*w, "Button_new_token"));
    QVERIFY(QTest::qWaitFor([&] { return viewer.closed; }, 5000)); // the open page stops at once
    QUrl new_page(child<QLabel>(*w, "Label_address1")->text());
    // The request should reach this machine over loopback whatever address the window shows; the
    // port and the new token stay as shown.
    new_page.setHost(QStringLiteral("127.0.0.1"));
    QVERIFY(token_of(new_page) != token_of(old_page));
    QVERIFY(is_live_token(token_of(new_page)));
    // The new token must be in the settings too, or the next run would bring the old links back.
    QCOMPARE(stored_live_settings().token, token_of(new_page));
    QCOMPARE(http(route(old_page, "/state.json", token_of(old_page))).status, 403);
    QCOMPARE(http(old_page).status, 403);
    QCOMPARE(http(new_page).status, 200);
    Viewer again(old_page);
    QVERIFY(!again.connected());
    // Neither the viewer that was cut off nor the one just refused may remain in the count.
    QCOMPARE(child<QLabel>(s.m(), "Label_live")->text(), QStringLiteral("即時畫面：0 人觀看"));
}

// Fills every place, checks that page and socket are both refused, then frees one place and takes
// it again.
void tst_Live::fullAtTheSixtyFifthViewer() {
    Session s;
    const QUrl page = start_live(s.m(), free_port());
    // The viewers have to be kept: each holds its place only while it lives, and pop_back() below
    // makes one leave by destroying it.
    std::vector<std::unique_ptr<Viewer>> viewers;
    for (int i = 0; i < kMaxLiveViewers; ++i) {
        viewers.push_back(std::make_unique<Viewer>(page));
        QVERIFY(viewers.back()->connected());
    }
    QCOMPARE(child<QLabel>(s.m(), "Label_live")->text(), QStringLiteral("即時畫面：64 人觀看"));
    // The page itself is refused with 503, so a person sees the reason in words instead of a page
    // that cannot connect.
    const HttpAnswer full = http(page);
    QCOMPARE(full.status, 503);
    QVERIFY(QString::fromUtf8(full.body).contains(QStringLiteral("觀看人數已滿")));
    Viewer one_more(page);
    QVERIFY(!one_more.connected());
    // The state stays readable for scripts, and one leaving lets the next in.
    QCOMPARE(http(route(page, "/state.json", token_of(page))).status, 200);
    viewers.pop_back();
    // The server hears of the closed socket only through the event loop, so the free place has to
    // be waited for before the next request.
    QVERIFY(QTest::qWaitFor([&] { return s.forms.live->viewers() == kMaxLiveViewers - 1; }, 5000));
    QCOMPARE(http(page).status, 200);
    Viewer next(page);
    QVERIFY(next.connected());
}

// The page never speaks: a viewer that sends anything is shown the door, and the others stay.
void tst_Live::misbehavingViewerIsDropped() {
    Session s;
    const QUrl page = start_live(s.m(), free_port());
    Viewer good(page), bad(page);
    QVERIFY(good.connected());
    QVERIFY(bad.connected());
    bad.socket.sendTextMessage(QString(100'000, u'x'));
    QVERIFY(QTest::qWaitFor([&] { return bad.closed; }, 5000));
    pitch_it(s.m(), {});
    // The pitch must bring the messages of the well-behaved viewer to two, which shows that
    // updates still go out after the other was dropped.
    QVERIFY(QTest::qWaitFor([&] { return good.messages.size() == 2; }, 5000));
    QVERIFY(!good.closed);
    QCOMPARE(s.forms.live->viewers(), 1);
}

// A request that never ends holds its connection only until the idle time is up.
void tst_Live::slowRequestIsCut() {
    Session s;
    const QUrl page = start_live(s.m(), free_port());
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(page.port()));
    QVERIFY(slow.waitForConnected(5000));
    // The blank line that ends the headers is left out, so the request is never complete. Its
    // token is valid, so a refusal cannot be what ends the connection.
    slow.write("GET /state.json?t=" + token_of(page).toLatin1() + " HTTP/1.1\r\nHost: x\r\n");
    // The ten seconds on top of the idle time are slack for a slow machine.
    QVERIFY(QTest::qWaitFor([&] { return slow.state() == QAbstractSocket::UnconnectedState; },
                            kLiveIdleMs + 10'000));
    // QTcpSocket keeps received bytes readable after the disconnect, so an answer sent before the
    // cut would still show up here.
    QVERIFY(slow.readAll().isEmpty()); // nothing was answered
    QCOMPARE(http(route(page, "/state.json", token_of(page))).status, 200);
}

// Occupies a port, tries to start the view on it, and checks that the window explains the failure
// and recovers from it.
void tst_Live::portInUse() {
    QTcpServer taken;
    // Port 0 lets the system pick a free one, which this socket then holds until the test ends.
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    Session s;
    QDialog* w = open_live_window(s.m());
    auto* spin = child<QSpinBox>(*w, "SpinEdit_port");
    spin->setValue(taken.serverPort());
    // setValue() does not emit editingFinished, so the signal is sent by hand, as if the user had
    // left the field.
    emit spin->editingFinished();
    click(child<QCheckBox>(*w, "CheckBox_live"));
    QVERIFY(!child<QCheckBox>(*w, "CheckBox_live")->isChecked());
    const QString problem = child<QLabel>(*w, "Label_problem")->text();
    QVERIFY2(problem.startsWith(QStringLiteral("連接埠 %1 無法使用：").arg(taken.serverPort())),
             qPrintable(problem));
    // Something must follow the fixed opening, namely the reason why the port cannot be used.
    QVERIFY(problem.size() > QStringLiteral("連接埠 %1 無法使用：").arg(taken.serverPort()).size());
    QVERIFY(child<QLabel>(s.m(), "Label_live")->isHidden());
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("Label_address1")) == nullptr);
    // Another port then works.
    spin->setValue(free_port());
    emit spin->editingFinished();
    // The box was not clicked again: after the failed start, the change of port alone is enough to
    // start the view.
    QVERIFY(s.forms.live->running());
    QVERIFY(child<QLabel>(*w, "Label_problem")->isHidden());
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("Image_qr1")) != nullptr);
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("Image_qr1"))->pixmap().isNull());
}

namespace {

// Fetches and parses the state once. It stops the program with qFatal on failure because QVERIFY
// and QCOMPARE return without a value, which a function with a result cannot do.
QJsonObject state_of(const QUrl& page) {
    const HttpAnswer a = http(route(page, "/state.json", token_of(page)));
    if (a.status != 200)
        qFatal("state.json: %d", a.status);
    return QJsonDocument::fromJson(a.body).object();
}

// Builds the nested array to compare a zone map with: rows({{0, 1}, {2, 3}}) gives [[0,1],[2,3]].
QJsonArray rows(std::initializer_list<std::initializer_list<int>> r) {
    QJsonArray out;
    for (const auto& row : r) {
        QJsonArray cells;
        for (int n : row)
            cells.append(n);
        out.append(cells);
    }
    return out;
}

} // namespace

// Five pitches counted by hand: a called strike low inside, a ball high outside, a slider swung at and
// missed in the middle, a single to centre high in the middle, then a first-pitch ball to the next
// batter, middle height outside.
void tst_Live::stateOfAHandCountedGame() {
    Session s;
    TForm_M& m = s.m();
    const QUrl page = start_live(m, free_port());
    QCOMPARE(state_of(page)["game_pitches"].toInt(), 0);
    // Later checks count from this number, so they do not depend on where a fresh session starts.
    const qint64 seq0 = state_of(page)["seq"].toInteger();

    child<QLineEdit>(m, "Edit1_name")->insert(QStringLiteral("林投手"));
    child<RadioGroup>(m, "RadioGroup_st")->item(1)->click(); // 右投
    // pos runs up each column, from inside to outside: pos / 3 is the column and pos % 3 the
    // height from low. So 0 is low inside, 5 is 1 and 2, the middle column high, and 7 is 2 and 1,
    // outside at middle height.
    pitch_it(m, {.ball = 0, .pos = 0, .gb = 0, .player = 0, .bp = 0, .bf = 0});
    pitch_it(m, {.ball = 0, .pos = 8, .gb = 1, .player = 0, .bp = 0, .bf = 0});
    pitch_it(m, {.ball = 2, .pos = 4, .gb = 0, .player = 1, .bp = 0, .bf = 0});
    pitch_it(m, {.ball = 0, .pos = 5, .gb = 0, .player = 13, .bp = 2, .bf = 2});
    click(child<QPushButton>(m, "Button_next"));
    pitch_it(m, {.ball = 0, .pos = 7, .gb = 1, .player = 0, .bp = 0, .bf = 0});
    // The state goes out once the event loop is idle: the game's date (taken at its first action), five
    // pitches and the next batter.
    QJsonObject st;
    // Name and hand were entered after seq0 was read but do not count: 1 for the date, 5 pitches
    // and 1 for the next batter make 7. The test is for equality, so an extra change would make it
    // time out.
    QVERIFY(QTest::qWaitFor([&] { return (st = state_of(page))["seq"].toInteger() == seq0 + 7; }, 5000));
    QCOMPARE(st["inning"].toInt(), 1);
    QCOMPARE(st["outs"].toInt(), 0);
    // The count is that of the second batter, who has seen one ball; the first batter's went with
    // his single.
    QCOMPARE(st["balls"].toInt(), 1);
    QCOMPARE(st["strikes"].toInt(), 0);
    QCOMPARE(st["game_pitches"].toInt(), 5);
    const QJsonObject p = st["pitcher"].toObject();
    QCOMPARE(p["name"].toString(), QStringLiteral("林投手"));
    QCOMPARE(p["hand"].toString(), QStringLiteral("右投"));
    QCOMPARE(p["pitches"].toInt(), 5);
    // The called strike, the swing and miss and the ball put in play count as strikes, so 3 of 5
    // gives 60.0%.
    QCOMPARE(p["strikes"].toInt(), 3);
    QCOMPARE(p["balls"].toInt(), 2);
    QCOMPARE(p["strike_rate"].toString(), QStringLiteral("60.0%"));
    // Pitches 1 and 5 opened a batter's turn, and only pitch 1 was a strike.
    QCOMPARE(p["first_pitches"].toInt(), 2);
    QCOMPARE(p["first_pitch_strikes"].toInt(), 1);
    // The batter still at the plate is counted.
    QCOMPARE(p["batters"].toInt(), 2);
    QCOMPARE(p["whiffs"].toInt(), 1);
    QCOMPARE(p["hits"].toInt(), 1);
    QCOMPARE(p["limit"].toString(), QStringLiteral("ok"));
    QVERIFY(p["rest_until"].isNull());
    // The panel shows the same figures.
    QCOMPARE(child<QLabel>(m, "Label_pitches")->text(), QString::number(p["pitches"].toInt()));
    QCOMPARE(child<QLabel>(m, "Label_strike_rate")->text(), p["strike_rate"].toString());
    QCOMPARE(child<QLabel>(m, "Label_first_pitch")->text(),
             QStringLiteral("%1/%2").arg(p["first_pitch_strikes"].toInt()).arg(p["first_pitches"].toInt()));
    QCOMPARE(child<QLabel>(m, "Label_whiffs")->text(), QString::number(p["whiffs"].toInt()));
    QCOMPARE(child<QLabel>(m, "Label_hits")->text(), QString::number(p["hits"].toInt()));
    const QJsonObject line = p["line"].toObject();
    QCOMPARE(line["text"].toString(), child<QLabel>(m, "Label_line")->text());
    QCOMPARE(line["batters"].toInt(), 2);
    QCOMPARE(line["hits"].toInt(), 1);
    QVERIFY(line["innings"].isString());
    // Rows high, middle, low; columns inside, middle, outside.
    QCOMPARE(st["zone"].toArray(), rows({{0, 1, 1}, {0, 1, 1}, {1, 0, 0}}));
    // No pitch went to a batter marked as left-handed, so this map is all zeros but still has its
    // full shape.
    QCOMPARE(st["zone_left"].toArray(), rows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

    const QJsonObject batter = st["batter"].toObject();
    QCOMPARE(batter["slot"].toInt(), 2);
    const QJsonArray apps = batter["appearances"].toArray();
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps[0]["result"].toString(), QStringLiteral("打席中"));
    QCOMPARE(apps[0]["pitches"].toArray().size(), 1);

    const QJsonArray last = st["last_pitches"].toArray();
    // The newest comes first: last[0] is pitch 5, last[1] the single and last[2] the slider.
    QCOMPARE(last.size(), 5);
    const QJsonObject newest = last[0].toObject();
    QCOMPARE(newest["no"].toInt(), 5);
    QCOMPARE(newest["type"].toString(), QStringLiteral("快速直球"));
    QCOMPARE(newest["location"].toString(), QStringLiteral("外角中等高度球"));
    QCOMPARE(newest["call"].toString(), QStringLiteral("壞球"));
    QCOMPARE(last[1]["status"].toString(), QStringLiteral("外野安打"));
    QCOMPARE(last[2]["type"].toString(), QStringLiteral("滑球"));
    QCOMPARE(last[2]["status"].toString(), QStringLiteral("揮棒落空"));

    // Undo takes the last pitch back on the page too.
    s.m().findChild<QAction*>(QStringLiteral("N_undo"))->trigger();
    QJsonObject undone;
    // Undo is a change of its own: the number goes on from seq0 + 7 to seq0 + 8 and does not fall
    // back.
    QVERIFY(QTest::qWaitFor([&] { return (undone = state_of(page))["seq"].toInteger() == seq0 + 8; }, 5000));
    QCOMPARE(undone["game_pitches"].toInt(), 4);
    QCOMPARE(undone["balls"].toInt(), 0);

    // At the limit the figure turns as the panel's does.
    store_pitch_limit(4);
    // Storing the limit is not a change to the game, so the test publishes the state itself. Four
    // pitches remain after the undo, and four against a limit of 4 is already "over".
    s.forms.live->publish();
    QCOMPARE(state_of(page)["pitcher"].toObject()["limit"].toString(), QStringLiteral("over"));
}

// The second tab: the table of 投手工作量 for today, from the season library, and none without one.
void tst_Live::workloadFromTheLibrary() {
    // The library lies outside the session, so one left by an earlier run has to go before the
    // first check expects null.
    QFile::remove(local_library_path());
    Session s;
    const QUrl page = start_live(s.m(), free_port());
    QVERIFY(state_of(page)["workload"].isNull());

    // Yesterday 甲 threw 40 pitches in a game the library holds; a save tells the view to ask again.
    auto log = std::make_unique<PitchLog>();
    const std::string yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate).toStdString();
    QVERIFY(set_game_info(*log, GameInfo{.date = yesterday,
                                         .team = "我隊",
                                         .opponent = "虎隊",
                                         .venue = {},
                                         .level = "U12",
                                         .notes = {}}));
    for (int i = 0; i < 40; ++i)
        play_and_next(*log, named(P(1, 5, 2, status::no_swing), "甲"));
    // Written to the library directly, not through the session, so the running view does not learn
    // of it until the save below.
    Library(configured_place()).store("game-of-yesterday", *log, QStringLiteral("yesterday.pitchgame"));
    QTemporaryDir files;
    s.forms.session.save(files.filePath(QStringLiteral("today.pitchgame")).toStdString());
    QVERIFY(QTest::qWaitFor([&] { return state_of(page)["workload"].isObject(); }, 5000));

    const QJsonObject w = state_of(page)["workload"].toObject();
    // The table is reckoned for today, although the pitches were thrown yesterday.
    QCOMPARE(w["date"].toString(), QDate::currentDate().toString(Qt::ISODate));
    const QJsonArray rows = w["rows"].toArray();
    // The open game has no pitches, so 甲 from the library is the only pitcher to list.
    QCOMPARE(rows.size(), 1);
    // The same row as the window of the same name shows for today.
    s.m().findChild<QAction*>(QStringLiteral("N_workload"))->trigger();
    QTableWidget* table = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("Form_workload"))
            table = child<QTableWidget>(*top, "TableWidget_workload");
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1);
    const QJsonObject r = rows[0].toObject();
    QCOMPARE(r["pitcher"].toString(), QStringLiteral("甲"));
    QCOMPARE(r["last_day_pitches"].toInt(), 40);
    // Puts the JSON values in the order of the table's six columns and in its wording, so that
    // they can be compared cell by cell as text.
    const QStringList cells{r["pitcher"].toString(),
                            r["last_date"].toString(),
                            QString::number(r["last_day_pitches"].toInt()),
                            QString::number(r["rest_days"].toInt()),
                            r["eligible_on"].toString(),
                            r["may_pitch"].toBool() ? QStringLiteral("可") : QStringLiteral("不可")};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(cells[c], table->item(0, c)->text());
}

// Supplies a main() with the QApplication that the session's windows need. The moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_Live)
#include "tst_live.moc"
