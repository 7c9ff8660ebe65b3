// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_server.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

namespace pitch {
namespace {

using Status = QHttpServerResponder::StatusCode;

// Accepts the connections the HTTP server reads, up to a bound, and closes one that stays idle: one
// that completes no request within the idle time from its start or from its last answer (a slow
// sender included). A connection that becomes a viewer leaves this watch (see handleRequest).
class BoundedTcpServer : public QTcpServer {
  public:
    using QTcpServer::QTcpServer;

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (open_ >= kMaxLiveConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto* idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        connect(socket, &QTcpSocket::bytesWritten, idle, [idle] { idle->start(kLiveIdleMs); });
        idle->start(kLiveIdleMs);
        addPendingConnection(socket);
    }

  private:
    int open_ = 0;
};

QByteArray resource(const QString& name) {
    QFile f(QStringLiteral(":/live/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every answer: never kept by a browser or a proxy, its type as said, no address in a Referer, and
// only the program's own script and style (no inline script, nothing from elsewhere).
void send(QHttpServerResponder&& r, Status status, const QByteArray& type, const QByteArray& body,
          const QByteArray& allow = {}) {
    r.writeStatusLine(status);
    r.writeHeader("Content-Type", type);
    r.writeHeader("Content-Length", QByteArray::number(body.size()));
    r.writeHeader("Cache-Control", "no-store");
    r.writeHeader("X-Content-Type-Options", "nosniff");
    r.writeHeader("Referrer-Policy", "no-referrer");
    r.writeHeader("Content-Security-Policy",
                  "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                  "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    if (!allow.isEmpty())
        r.writeHeader("Allow", allow);
    r.writeBody(body);
}

// A short page in the viewer's language for every refusal.
QByteArray refusal_page(const QString& text) {
    return (QStringLiteral("<!DOCTYPE html><html lang=\"zh-Hant\"><head><meta charset=\"utf-8\">"
                           "<meta name=\"viewport\" content=\"width=device-width\"><title>即時畫面</title>"
                           "</head><body><p>") +
            text + QStringLiteral("</p></body></html>"))
        .toUtf8();
}

const QByteArray kHtml = "text/html; charset=utf-8";

bool is_upgrade(const QHttpServerRequest& request) {
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

// Compares every character whatever the first difference, so the time taken tells nothing of the token.
bool same_token(const QString& given, const QString& token) {
    if (given.size() != token.size() || token.isEmpty())
        return false;
    char16_t diff = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        diff |= static_cast<char16_t>(given[i].unicode() ^ token[i].unicode());
    return diff == 0;
}

} // namespace

LiveServer::LiveServer(QObject* parent) : QAbstractHttpServer(parent), ping_(new QTimer(this)) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &LiveServer::adopt_viewers);
    connect(ping_, &QTimer::timeout, this, &LiveServer::ping_viewers);
}

LiveServer::~LiveServer() {
    // The viewers go first, while the server they report to still stands.
    for (Viewer& v : std::exchange(viewers_, {})) {
        v.socket->disconnect(this);
        delete v.socket;
    }
}

QString LiveServer::start(quint16 port, const QString& token) {
    token_ = token;
    auto* tcp = new BoundedTcpServer(this);
    if (!tcp->listen(QHostAddress::Any, port)) {
        const QString why = tcp->errorString();
        delete tcp;
        return why;
    }
    bind(tcp);
    ping_->start(kLivePingMs);
    return {};
}

void LiveServer::set_token(const QString& token) {
    token_ = token;
    while (!viewers_.empty())
        drop(viewers_.back().socket);
}

bool LiveServer::token_ok(const QUrl& url) const {
    return same_token(QUrlQuery(url).queryItemValue(QStringLiteral("t")), token_);
}

void LiveServer::publish(const QByteArray& state) {
    state_ = state;
    const QString text = QString::fromUtf8(state);
    for (const Viewer& v : std::vector<Viewer>(viewers_)) {
        // One that has not read what it was sent long ago never will: it costs the entry nothing more.
        if (v.socket->bytesToWrite() > kMaxLiveQueue)
            drop(v.socket);
        else
            v.socket->sendTextMessage(text);
    }
}

int LiveServer::upgrade_refusal(const QHttpServerRequest& request) const {
    if (request.url().toEncoded().size() > kMaxLiveUrl)
        return 414;
    if (request.method() != QHttpServerRequest::Method::Get)
        return 405;
    if (!token_ok(request.url()))
        return 403;
    if (request.url().path() != QStringLiteral("/live"))
        return 404;
    if (viewers() >= kMaxLiveViewers)
        return 503;
    return 0;
}

bool LiveServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (!is_upgrade(request)) {
        answer(request, socket);
        return true;
    }
    // A refused upgrade goes on to missingHandler, which answers it; the one taken becomes a viewer,
    // watched by its pings from now on.
    if (upgrade_refusal(request) != 0)
        return false;
    delete socket->findChild<QTimer*>(QStringLiteral("idle"), Qt::FindDirectChildrenOnly);
    return true;
}

void LiveServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    answer(request, socket);
}

void LiveServer::answer(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder r = makeResponder(request, socket);
    const QUrl url = request.url();
    if (url.toEncoded().size() > kMaxLiveUrl)
        return send(std::move(r), Status::UriTooLong, kHtml, refusal_page(QStringLiteral("網址過長。")));
    // Nothing served changes anything: reading is all there is.
    if (request.method() != QHttpServerRequest::Method::Get)
        return send(std::move(r), Status::MethodNotAllowed, kHtml, refusal_page(QStringLiteral("只能讀取。")),
                    "GET");
    if (!token_ok(url))
        return send(std::move(r), Status::Forbidden, kHtml,
                    refusal_page(QStringLiteral("這個連結無效或已換新，請向記錄員索取新的連結。")));
    const QString path = url.path();
    const QString full = QStringLiteral("觀看人數已滿（%1 人），請稍後再試。").arg(kMaxLiveViewers);
    if (path == QStringLiteral("/") || path == QStringLiteral("/live")) {
        if (viewers() >= kMaxLiveViewers || is_upgrade(request))
            return send(std::move(r), Status::ServiceUnavailable, kHtml, refusal_page(full));
        if (path == QStringLiteral("/"))
            return send(std::move(r), Status::Ok, kHtml,
                        resource(QStringLiteral("index.html")).replace("@TOKEN@", token_.toLatin1()));
    }
    if (path == QStringLiteral("/state.json"))
        return send(std::move(r), Status::Ok, "application/json", state_);
    if (path == QStringLiteral("/live.js"))
        return send(std::move(r), Status::Ok, "text/javascript; charset=utf-8",
                    resource(QStringLiteral("live.js")));
    if (path == QStringLiteral("/live.css"))
        return send(std::move(r), Status::Ok, "text/css; charset=utf-8",
                    resource(QStringLiteral("live.css")));
    send(std::move(r), Status::NotFound, kHtml, refusal_page(QStringLiteral("沒有這一頁。")));
}

void LiveServer::adopt_viewers() {
    while (hasPendingWebSocketConnections()) {
        QWebSocket* w = nextPendingWebSocketConnection().release();
        w->setParent(this);
        // The token may have changed, or the room filled, since the upgrade was let through.
        if (!token_ok(w->requestUrl()) || viewers() >= kMaxLiveViewers) {
            w->close(QWebSocketProtocol::CloseCodePolicyViolated);
            w->deleteLater();
            continue;
        }
        // The page never speaks: whatever a viewer sends ends it.
        w->setMaxAllowedIncomingFrameSize(1024);
        w->setMaxAllowedIncomingMessageSize(1024);
        connect(w, &QWebSocket::textMessageReceived, this, [this, w] { drop(w); });
        connect(w, &QWebSocket::binaryMessageReceived, this, [this, w] { drop(w); });
        connect(w, &QWebSocket::disconnected, this, [this, w] { drop(w); });
        connect(w, &QWebSocket::pong, this, [this, w] {
            for (Viewer& v : viewers_)
                if (v.socket == w)
                    v.answered = true;
        });
        viewers_.push_back({w, true});
        w->sendTextMessage(QString::fromUtf8(state_));
        emit viewersChanged(viewers());
    }
}

void LiveServer::drop(QWebSocket* viewer) {
    const auto it = std::find_if(viewers_.begin(), viewers_.end(),
                                 [viewer](const Viewer& v) { return v.socket == viewer; });
    if (it == viewers_.end())
        return;
    viewers_.erase(it);
    viewer->disconnect(this);
    viewer->abort();
    viewer->deleteLater();
    emit viewersChanged(viewers());
}

void LiveServer::ping_viewers() {
    for (const Viewer& v : std::vector<Viewer>(viewers_))
        if (!v.answered)
            drop(v.socket);
    for (Viewer& v : viewers_) {
        v.answered = false;
        v.socket->ping();
    }
}

} // namespace pitch
