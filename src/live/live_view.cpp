// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_view.h"

#include "entry/pitch_limit.h"
#include "live/live_server.h"
#include "live/live_state.h"
#include "season/workload.h"
#include "text/dates.h"

#include <QNetworkInterface>
#include <QTimer>

namespace pitch {

LiveView::LiveView(GameSession& session, RestCheck rest, LibraryDays days, QObject* parent)
    : QObject(parent), session_(session), settings_(stored_live_settings()), days_(std::move(days)),
      publish_(new QTimer(this)) {
    rest_.set_check(std::move(rest));
    publish_->setSingleShot(true);
    publish_->setInterval(0);
    connect(publish_, &QTimer::timeout, this, &LiveView::publish);
    // Each change counts at once; the state is built once the event loop is idle, so the main window's
    // repaint never waits for it, and changes that come together go out as one.
    session_.watch([this] {
        ++seq_;
        schedule();
    });
}

LiveView::~LiveView() = default;

void LiveView::start_from_settings() {
    if (settings_.enabled)
        start();
}

bool LiveView::start() {
    server_.reset();
    auto server = std::make_unique<LiveServer>();
    const QString why = server->start(static_cast<quint16>(settings_.port), settings_.token);
    if (!why.isEmpty()) {
        problem_ = QStringLiteral("連接埠 %1 無法使用：%2").arg(settings_.port).arg(why);
        emit changed();
        return false;
    }
    problem_.clear();
    server_ = std::move(server);
    connect(server_.get(), &LiveServer::viewersChanged, this, &LiveView::changed);
    publish();
    emit changed();
    return true;
}

bool LiveView::set_enabled(bool on) {
    settings_.enabled = on;
    store_live_settings(settings_);
    if (on)
        return start();
    server_.reset();
    problem_.clear();
    emit changed();
    return true;
}

bool LiveView::set_port(int port) {
    settings_.port = port;
    store_live_settings(settings_);
    return running() || !problem_.isEmpty() ? start() : true;
}

void LiveView::renew_token() {
    settings_.token = new_live_token();
    store_live_settings(settings_);
    if (server_)
        server_->set_token(settings_.token);
    emit changed();
}

int LiveView::viewers() const {
    return server_ ? server_->viewers() : 0;
}

QStringList LiveView::addresses() const {
    QStringList ipv4;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            ipv4 << a.toString();
    // A machine on no network still shows the page to itself.
    if (ipv4.isEmpty())
        ipv4 << QStringLiteral("127.0.0.1");
    QStringList urls;
    for (const QString& host : ipv4)
        urls << QStringLiteral("http://%1:%2/?t=%3").arg(host).arg(settings_.port).arg(settings_.token);
    return urls;
}

void LiveView::schedule() {
    if (server_ && !publish_->isActive())
        publish_->start();
}

// A game without a date is taken as played today, as the main window does.
std::optional<std::string> LiveView::rest_warning() {
    // The main window tells the scorer when the library cannot be asked; the page just says nothing.
    try {
        rest_.update(session_.log(), date_text(today()), session_.id());
    } catch (const std::exception&) {
    }
    return rest_.standing().warning;
}

void LiveView::library_changed() {
    workload_date_.clear();
    rest_.forget();
    schedule();
}

// The library is asked once a day and after each game saved, never at every pitch.
const QJsonValue& LiveView::workload_table() {
    const std::string date = date_text(today());
    if (date == workload_date_)
        return workload_;
    workload_date_ = date;
    workload_ = QJsonValue::Null;
    try {
        if (const std::optional<std::vector<PitcherDay>> days = days_ ? days_(date) : std::nullopt)
            workload_ = workload_json(date, workload(*days, date, RulesChoice(stored_rest_settings())));
    } catch (const std::exception&) {
        // A library that cannot answer: the tab says there is none, as the window shows no rows.
    }
    return workload_;
}

void LiveView::publish() {
    if (!server_)
        return;
    const LiveFacts facts{.seq = seq_,
                          .pitch_limit = stored_pitch_limit(),
                          .rest_warning = rest_warning(),
                          .workload = workload_table()};
    server_->publish(live_state_json(session_.log(), facts));
}

} // namespace pitch
