// SPDX-License-Identifier: GPL-3.0-or-later
// The live view under load. Clicking 確定 on the 999th pitch, with the main window's repaint and what the
// event loop does after it, with the view off and with it on and 50 viewers connected (the ratio is the
// figure); the time from the click to the state reaching every viewer (median and 99th percentile), the
// viewers in a process of their own; and the bytes of the page's first load.
//
//   bench_live [viewers] [rounds]        (50 viewers, 200 rounds a phase)
#include "app/forms.h"
#include "bench/full_game.h"
#include "live/live_view.h"
#include "ui/ui_kit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

using namespace pitch;
using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC: one clock for both processes

namespace {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// The viewers' process: `count` WebSockets on `url`; each message's seq and arrival time go to standard
// output once every viewer is gone.
int run_viewers(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = QString(argv[2]).toInt();
    const QUrl url(QString::fromLatin1(argv[3]));
    std::vector<std::pair<qint64, std::int64_t>> seen;
    seen.reserve(100'000);
    int open = count;
    std::vector<std::unique_ptr<QWebSocket>> viewers;
    for (int i = 0; i < count; ++i) {
        auto* w = viewers.emplace_back(std::make_unique<QWebSocket>()).get();
        QObject::connect(w, &QWebSocket::textMessageReceived, [&seen](const QString& m) {
            const std::int64_t at = now_ns();
            const qsizetype from = m.indexOf(QLatin1String("\"seq\":")) + 6;
            seen.emplace_back(m.mid(from, m.indexOf(u',', from) - from).toLongLong(), at);
        });
        QObject::connect(w, &QWebSocket::disconnected, [&] {
            if (--open == 0)
                app.quit();
        });
        w->open(url);
    }
    app.exec();
    for (const auto& [seq, at] : seen)
        std::printf("%lld %lld\n", static_cast<long long>(seq), static_cast<long long>(at));
    return 0;
}

// When the main window's repaint after a click was over: the first event the application handles after
// the window's update request.
class RepaintWatch : public QObject {
  public:
    explicit RepaintWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    void arm() { done_ = 0; }
    std::int64_t done() const { return done_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (painting_ && done_ == 0) {
            done_ = now_ns();
            painting_ = false;
        }
        if (o == window_ && e->type() == QEvent::UpdateRequest && done_ == 0)
            painting_ = true;
        return false;
    }

  private:
    QWidget* window_;
    bool painting_ = false;
    std::int64_t done_ = 0;
};

struct Clicker {
    Forms& forms;
    Action pitch; // the 999th pitch
    RepaintWatch watch{forms.Form_M.get()};
    std::vector<double> repaints; // click → the window repainted, µs

    // One click of 確定 and what the event loop does after it (the repaint, the state sent out), then the
    // pitch taken back outside the measure. The time of the click in ns.
    double click(std::int64_t* started = nullptr) {
        TForm_M& m = *forms.Form_M;
        const auto choose = [&m](const char* group, int code) {
            m.findChild<RadioGroup*>(QString::fromLatin1(group))->setItemIndex(code - 1);
        };
        choose("RadioGroup_ball", pitch.pitch.ball);
        choose("RadioGroup_pos", pitch.pitch.pos);
        choose("RadioGroup_gb", pitch.pitch.gb);
        choose("RadioGroup_player", pitch.pitch.player);
        choose("RadioGroup_bp", pitch.pitch.bp);
        choose("RadioGroup_bf", pitch.pitch.bf);
        QApplication::processEvents();
        const std::int64_t t0 = now_ns();
        if (started)
            *started = t0;
        watch.arm();
        m.findChild<QPushButton*>(QStringLiteral("Button_ok"))->click();
        QApplication::processEvents();
        const double took = static_cast<double>(now_ns() - t0) / 1000.0;
        if (watch.done() == 0)
            qFatal("the window did not repaint");
        repaints.push_back(static_cast<double>(watch.done() - t0) / 1000.0);
        if (forms.session.log().pitch_n != kMaxPitches)
            qFatal("the click did not record the 999th pitch");
        m.findChild<QAction*>(QStringLiteral("N_undo"))->trigger();
        // A scorer's clicks are seconds apart: what the last one sent has gone out before the next.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 30)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return took;
    }
};

void report(const char* what, const std::vector<double>& us) {
    std::printf("%-44s median %8.1f µs  p99 %8.1f µs  (%zu)\n", what, percentile(us, 0.5),
                percentile(us, 0.99), us.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && QByteArray(argv[1]) == "viewers")
        return run_viewers(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int viewer_count = argc > 1 ? QString(argv[1]).toInt() : 50;
    const int rounds = argc > 2 ? QString(argv[2]).toInt() : 200;
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Forms forms;
    forms.Form_M->show();
    std::uint64_t changes = 0;
    forms.session.watch([&changes] { ++changes; }); // counts as the view's seq does

    // The game up to its 999th pitch.
    const std::vector<Action> actions = bench::full_game_actions();
    std::size_t last = actions.size();
    while (last > 0 && actions[last - 1].kind != ActionKind::pitch)
        --last;
    forms.Form_M->load_game(std::span(actions).first(last - 1));
    QApplication::processEvents();
    Clicker clicker{forms, actions[last - 1], RepaintWatch(forms.Form_M.get()), {}};

    // Off, as before the view: the baseline, before and after the run with viewers.
    std::vector<double> off, on, repaint_off, repaint_on;
    const auto take_repaints = [&clicker](std::vector<double>& to) {
        to.insert(to.end(), clicker.repaints.begin(), clicker.repaints.end());
        clicker.repaints.clear();
    };
    for (int i = 0; i < rounds / 2; ++i)
        off.push_back(clicker.click());
    take_repaints(repaint_off);

    // A port of its own for this run.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    forms.live->set_port(port);
    if (!forms.live->set_enabled(true))
        qFatal("%s", qPrintable(forms.live->problem()));
    const QString url =
        QStringLiteral("ws://127.0.0.1:%1/live?t=%2").arg(port).arg(forms.live->settings().token);
    QProcess viewers;
    viewers.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("viewers"), QString::number(viewer_count), url});
    while (forms.live->viewers() < viewer_count)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    std::map<std::uint64_t, std::int64_t> clicked; // seq → the click's time
    for (int i = 0; i < rounds; ++i) {
        std::int64_t t0 = 0;
        on.push_back(clicker.click(&t0));
        clicked[changes - 1] = t0; // the pitch's change; its undo came after
    }
    take_repaints(repaint_on);
    // The first load of the page, as its bytes.
    qint64 bytes = 0;
    QNetworkAccessManager net;
    for (const char* path : {"/", "/live.js", "/live.css", "/state.json"}) {
        QNetworkReply* r = net.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2?t=%3")
                                                            .arg(port)
                                                            .arg(path)
                                                            .arg(forms.live->settings().token))));
        while (!r->isFinished())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        const QByteArray body = r->readAll();
        bytes += body.size();
        for (const auto& [k, v] : r->rawHeaderPairs())
            bytes += k.size() + v.size() + 4;
        std::printf("%-12s %7lld bytes\n", path, static_cast<long long>(body.size()));
        r->deleteLater();
    }
    std::printf("first load, bodies and headers: %lld bytes\n", static_cast<long long>(bytes));

    forms.live->set_enabled(false); // the viewers are let go, and report
    viewers.waitForFinished(60'000);
    for (int i = 0; i < rounds / 2; ++i)
        off.push_back(clicker.click());
    take_repaints(repaint_off);

    std::map<std::uint64_t, std::int64_t> reached_all; // seq → when the last viewer had it
    std::vector<double> each;
    int arrived = 0;
    for (const QByteArray& line : viewers.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 2)
            continue;
        const auto it = clicked.find(f[0].toULongLong());
        if (it == clicked.end())
            continue;
        ++arrived;
        const std::int64_t at = f[1].toLongLong();
        each.push_back(static_cast<double>(at - it->second) / 1000.0);
        reached_all[it->first] = std::max(reached_all[it->first], at);
    }
    std::vector<double> all;
    for (const auto& [seq, at] : reached_all)
        all.push_back(static_cast<double>(at - clicked[seq]) / 1000.0);

    report("click → window repainted, view off", repaint_off);
    report("click → window repainted, viewers connected", repaint_on);
    std::printf("ratio of medians (on / off): %.2f×\n",
                percentile(repaint_on, 0.5) / percentile(repaint_off, 0.5));
    report("click → event loop idle, view off", off);
    report("click → event loop idle, viewers connected", on);
    std::printf("ratio of medians (on / off): %.2f×\n", percentile(on, 0.5) / percentile(off, 0.5));
    std::printf("%d viewers, %d of %zu messages matched\n", viewer_count, arrived,
                clicked.size() * viewer_count);
    report("click → state at one viewer", each);
    report("click → state at every viewer", all);
    return 0;
}
