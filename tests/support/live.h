// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching the live view as a phone does: turned on through its window, then plain HTTP and WebSocket
// clients on the loopback address.
#pragma once

#include "support/app_session.h"
#include "support/child.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

namespace pitch::testing {

// A port nobody listens on now.
inline int free_port() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The window 即時畫面, opened from the main menu.
inline QDialog* open_live_window(TForm_M& m) {
    child<QAction>(m, "N_live")->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Form_live") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    qFatal("即時畫面 did not open");
}

// Turns the view on at `port` through its window; the address it shows, on the loopback address.
inline QUrl start_live(TForm_M& m, int port) {
    QDialog* w = open_live_window(m);
    auto* spin = child<QSpinBox>(*w, "SpinEdit_port");
    spin->setValue(port);
    emit spin->editingFinished();
    auto* on = child<QCheckBox>(*w, "CheckBox_live");
    if (!on->isChecked())
        QTest::mouseClick(on, Qt::LeftButton);
    QUrl url(child<QLabel>(*w, "Label_address1")->text());
    url.setHost(QStringLiteral("127.0.0.1"));
    return url;
}

// The token an address carries.
inline QString token_of(const QUrl& url) {
    return url.query().mid(2);
}

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray header(const QByteArray& name) const {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};

inline HttpAnswer http(const QUrl& url, const QByteArray& method = "GET") {
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    QNetworkReply* reply = net.sendCustomRequest(request, method, method == "POST" ? "x" : QByteArray());
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10'000))
        qFatal("no answer from %s", qPrintable(url.toString()));
    HttpAnswer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->rawHeaderPairs()};
    reply->deleteLater();
    return a;
}

// The address of a route of the view, with a token given (or none).
inline QUrl route(const QUrl& page, const QString& path, const QString& token) {
    QUrl url = page;
    url.setPath(path);
    url.setQuery(token.isNull() ? QString() : QStringLiteral("t=") + token);
    return url;
}

// A viewer of the live WebSocket, as the page opens it; its messages are kept.
struct Viewer {
    QWebSocket socket;
    QStringList messages;
    bool closed = false;

    explicit Viewer(const QUrl& page) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& m) { messages << m; });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] { closed = true; });
        QUrl ws = route(page, QStringLiteral("/live"), token_of(page));
        ws.setScheme(QStringLiteral("ws"));
        socket.open(ws);
    }
    bool connected() {
        return QTest::qWaitFor([this] { return !messages.isEmpty() || closed; }, 10'000) && !closed;
    }
};

} // namespace pitch::testing
