// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's server: Qt's own HTTP server in the program's event loop, serving the page, its script
// and style, the state as JSON, and the WebSocket that pushes each new state to the viewers. It only
// answers GET and only writes to viewers: nothing it serves changes the game.
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QString>
#include <vector>

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class QTimer;
class QWebSocket;

namespace pitch {

// The bounds that keep a viewer from costing the entry anything.
inline constexpr int kMaxLiveViewers = 64;
inline constexpr int kMaxLiveUrl = 2048;                 // longer request targets get 414
inline constexpr int kMaxLiveConnections = 256;          // open HTTP connections, viewers aside
inline constexpr int kLiveIdleMs = 10'000;               // a connection that completes no request in this
                                                         // time after its last answer is closed
inline constexpr int kLivePingMs = 15'000;               // a viewer that answers no ping in this time is gone
inline constexpr qint64 kMaxLiveQueue = 2 * 1024 * 1024; // a viewer this far behind never reads: dropped

class LiveServer : public QAbstractHttpServer {
    Q_OBJECT
  public:
    explicit LiveServer(QObject* parent = nullptr);
    ~LiveServer() override;

    // Listens on every address of the machine at `port`; empty when it does, else the reason it cannot
    // (the port in use, a port the system keeps for itself). Call once per server.
    QString start(quint16 port, const QString& token);
    // The token every request must carry. A new one shuts out every open page at once.
    void set_token(const QString& token);
    // The state that /state.json serves, sent now to every viewer.
    void publish(const QByteArray& state);
    int viewers() const { return static_cast<int>(viewers_.size()); }

  signals:
    void viewersChanged(int viewers);

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    bool token_ok(const QUrl& url) const;
    // Why a WebSocket upgrade is refused (403, 503 ...), 0 when it is taken.
    int upgrade_refusal(const QHttpServerRequest& request) const;
    void answer(const QHttpServerRequest& request, QTcpSocket* socket);
    void adopt_viewers();
    void drop(QWebSocket* viewer);
    void ping_viewers();

    QString token_;
    QByteArray state_ = "{}";
    struct Viewer {
        QWebSocket* socket;
        bool answered; // it answered the last ping
    };
    std::vector<Viewer> viewers_;
    QTimer* ping_;
};

} // namespace pitch
