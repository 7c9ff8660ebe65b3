// SPDX-License-Identifier: GPL-3.0-or-later
// The live page in a real browser: Debian's chromium, headless and phone-sized, loads it from the
// running program; the test reads the page through chromium's DevTools protocol.
#include "entry/entry_keys.h"
#include "support/entry_window.h"
#include "support/live.h"

#include "live/live_view.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

using namespace pitch;
using namespace pitch::testing;

namespace {

// A headless chromium with a fresh profile, and one DevTools connection to its page.
class Browser {
  public:
    bool start(const QUrl& page, const QString& profile) {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (exe.isEmpty())
            return false;
        process_.setProgram(exe);
        process_.setArguments({"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                               "--no-first-run", "--disable-background-networking",
                               "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                               "--remote-debugging-port=0", "--window-size=360,740", "--log-level=3",
                               page.toString()});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
        // The browser writes the port it chose into its profile.
        QFile active(profile + QStringLiteral("/DevToolsActivePort"));
        if (!QTest::qWaitFor([&] { return active.exists() && active.size() > 0; }, 60'000))
            qFatal("chromium did not start its DevTools");
        active.open(QIODevice::ReadOnly);
        const int port = active.readLine().trimmed().toInt();
        QJsonArray targets;
        (void)QTest::qWaitFor(
            [&] {
                targets = QJsonDocument::fromJson(
                              http(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))).body)
                              .array();
                return !targets.isEmpty();
            },
            30'000);
        for (const QJsonValue t : targets)
            if (t[QStringLiteral("type")] == QStringLiteral("page")) {
                QObject::connect(
                    &devtools_, &QWebSocket::textMessageReceived, &devtools_,
                    [this](const QString& m) { answers_ << QJsonDocument::fromJson(m.toUtf8()).object(); });
                devtools_.open(QUrl(t[QStringLiteral("webSocketDebuggerUrl")].toString()));
                return QTest::qWaitFor([&] { return devtools_.state() == QAbstractSocket::ConnectedState; },
                                       30'000);
            }
        qFatal("chromium shows no page");
    }

    ~Browser() {
        devtools_.close();
        process_.terminate();
        if (!process_.waitForFinished(10'000))
            process_.kill();
        process_.waitForFinished();
    }

    // The value of a script run in the page.
    QJsonValue eval(const QString& expression) {
        const int id = ++last_id_;
        const QJsonObject call{{"id", id},
                               {"method", "Runtime.evaluate"},
                               {"params", QJsonObject{{"expression", expression}, {"returnByValue", true}}}};
        devtools_.sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
        QJsonObject answer; // none after the wait: an undefined value, which the caller's check shows
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& a : answers_)
                    if (a[QStringLiteral("id")].toInt() == id) {
                        answer = a;
                        return true;
                    }
                return false;
            },
            10'000);
        return answer[QStringLiteral("result")][QStringLiteral("result")][QStringLiteral("value")];
    }
    QString text(const char* id) {
        return eval(
                   QStringLiteral("(document.getElementById('%1') || {}).textContent").arg(QLatin1String(id)))
            .toString();
    }
    // Waits until the element shows the text; what it shows at the end.
    QString wait_for(const char* id, const QString& expected) {
        QString now;
        (void)QTest::qWaitFor([&] { return (now = text(id)) == expected; }, 10'000); // the caller compares
        return now;
    }

  private:
    QProcess process_;
    QWebSocket devtools_;
    QList<QJsonObject> answers_;
    int last_id_ = 0;
};

} // namespace

class tst_LiveBrowser : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void pageShowsTheGame();
    void pitchShowsOnThePage();
    void sideChoiceStaysOnThePage();
    void reconnectsAfterARestart();
    void cleanupTestCase();

  private:
    QTemporaryDir dir_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<Browser> browser_;
    QUrl page_;
};

void tst_LiveBrowser::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("chromium is not installed (scripts/install-deps.sh installs it)");
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    s_ = std::make_unique<Session>();
    TForm_M& m = s_->m();
    child<QLineEdit>(m, "Edit1_name")->insert(QStringLiteral("林投手"));
    child<RadioGroup>(m, "RadioGroup_st")->item(1)->click(); // 右投
    pitch_it(m, {});                                         // a called strike, low inside
    page_ = start_live(m, free_port());
    browser_ = std::make_unique<Browser>();
    QVERIFY(browser_->start(page_, dir_.filePath(QStringLiteral("profile"))));
}

void tst_LiveBrowser::cleanupTestCase() {
    browser_.reset();
    s_.reset();
}

void tst_LiveBrowser::pageShowsTheGame() {
    QCOMPARE(browser_->wait_for("pitcher", QStringLiteral("林投手 右投")), QStringLiteral("林投手 右投"));
    QCOMPARE(browser_->text("pitches"), QStringLiteral("1"));
    QCOMPARE(browser_->text("count"), QStringLiteral("0-1"));
    QCOMPARE(browser_->text("strike-rate"), QStringLiteral("100.0%"));
    QCOMPARE(browser_->text("batter"), QStringLiteral("第 1 棒"));
    QVERIFY(browser_->eval(QStringLiteral("document.getElementById('conn').hidden")).toBool());
    // A phone-sized page needs no sideways scrolling.
    QVERIFY(
        browser_->eval(QStringLiteral("document.documentElement.scrollWidth <= window.innerWidth")).toBool());
    QCOMPARE(s_->forms.live->viewers(), 1);
    // The second tab: no season library here, which it says; then back to the game.
    const QString shown =
        QStringLiteral("[document.getElementById('page-game').offsetParent !== null, "
                       "document.getElementById('page-workload').offsetParent !== null].join()");
    browser_->eval(QStringLiteral("document.querySelector('[data-tab=page-workload]').click()"));
    QCOMPARE(browser_->eval(shown).toString(), QStringLiteral("false,true"));
    QCOMPARE(browser_->text("workload-none"), QStringLiteral("沒有球季比賽庫，無法列出投手工作量。"));
    browser_->eval(QStringLiteral("document.querySelector('[data-tab=page-game]').click()"));
    QCOMPARE(browser_->eval(shown).toString(), QStringLiteral("true,false"));
}

void tst_LiveBrowser::pitchShowsOnThePage() {
    pitch_it(s_->m(), {.ball = 2, .pos = 8, .gb = 1, .player = 0, .bp = 0, .bf = 0}); // a ball high outside
    QCOMPARE(browser_->wait_for("count", QStringLiteral("1-1")), QStringLiteral("1-1"));
    QCOMPARE(browser_->text("pitches"), QStringLiteral("2"));
    QCOMPARE(browser_->text("strike-rate"), QStringLiteral("50.0%"));
    QCOMPARE(browser_->eval(QStringLiteral("document.querySelector('#last li').textContent")).toString(),
             QStringLiteral("#2 滑球 外角高球 壞球（第 1 棒）"));
}

// The viewer's choice of batters for the map changes his page only.
void tst_LiveBrowser::sideChoiceStaysOnThePage() {
    TForm_M& m = s_->m();
    // The next pitch goes to a batter who bats left: Alt+B, then a strike high in the middle.
    QApplication::setActiveWindow(&m);
    child<QPushButton>(m, "Button_ok")->setFocus();
    Keyboard keys;
    keys.type(QStringLiteral("Alt+B"));
    pitch_it(m, {.ball = 0, .pos = 5, .gb = 0, .player = 0, .bp = 0, .bf = 0});
    QCOMPARE(browser_->wait_for("pitches", QStringLiteral("3")), QStringLiteral("3"));
    const QString cells =
        QStringLiteral("Array.from(document.querySelectorAll('#zone td')).map(c => c.textContent).join('')");
    QCOMPARE(browser_->eval(cells).toString(), QStringLiteral("011000100")); // rows high, middle, low
    browser_->eval(QStringLiteral("document.querySelector('[data-side=zone_left]').click()"));
    QCOMPARE(browser_->eval(cells).toString(), QStringLiteral("010000000"));
    QCOMPARE(browser_->eval(QStringLiteral("document.querySelector('.sides .on').textContent")).toString(),
             QStringLiteral("對左打"));
    QCOMPARE(child<QComboBox>(m, "ComboBox_side")->currentIndex(), 0); // the laptop's map is untouched
    // The choice holds across updates.
    pitch_it(m, {.ball = 0, .pos = 5, .gb = 1, .player = 0, .bp = 0, .bf = 0});
    QCOMPARE(browser_->wait_for("pitches", QStringLiteral("4")), QStringLiteral("4"));
    QCOMPARE(browser_->eval(cells).toString(), QStringLiteral("020000000"));
}

// The page says the connection dropped, finds the program again by itself, and shows the game as it
// is now, what happened meanwhile included.
void tst_LiveBrowser::reconnectsAfterARestart() {
    QDialog* w = open_live_window(s_->m());
    auto* on = child<QCheckBox>(*w, "CheckBox_live");
    click(on);
    QVERIFY(!s_->forms.live->running());
    QCOMPARE(browser_->wait_for("conn", QStringLiteral("連線中斷，重新連線中…")),
             QStringLiteral("連線中斷，重新連線中…"));
    QVERIFY(!browser_->eval(QStringLiteral("document.getElementById('conn').hidden")).toBool());
    click(child<QPushButton>(s_->m(), "Button_change"));
    click(on);
    QVERIFY(s_->forms.live->running());
    QVERIFY(QTest::qWaitFor(
        [&] { return browser_->eval(QStringLiteral("document.getElementById('conn').hidden")).toBool(); },
        20'000));
    QCOMPARE(browser_->wait_for("pitches", QStringLiteral("0")), QStringLiteral("0")); // the new pitcher
    QCOMPARE(browser_->text("game-pitches"), QStringLiteral("4"));
    QVERIFY(QTest::qWaitFor([&] { return s_->forms.live->viewers() == 1; }, 5000));
}

QTEST_MAIN(tst_LiveBrowser)
#include "tst_live_browser.moc"
