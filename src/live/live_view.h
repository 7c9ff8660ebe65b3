// The live view: watches the game session and keeps the server's state current, turns the server on and
// off as the settings say, and offers the window what it shows. It only reads the session.
#pragma once

#include "entry/game_session.h"
#include "live/live_settings.h"
#include "season/rest_settings.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

namespace pitch {

class LiveServer;

class LiveView : public QObject {
    Q_OBJECT
  public:
    // `rest` tells whether the pitcher on the mound must still rest (as the main window asks it); an
    // empty function asks nothing.
    LiveView(GameSession& session, RestCheck rest, QObject* parent = nullptr);
    ~LiveView() override;

    // Turns the view on when the settings say so (at start-up).
    void start_from_settings();
    // Turns it on or off and keeps the choice. On fails when the port cannot be used: the view stays
    // off and problem() says why.
    bool set_enabled(bool on);
    // A new port, kept; a running view moves to it.
    bool set_port(int port);
    // A new token, kept: every open page and every old link stops working at once.
    void renew_token();

    const LiveSettings& settings() const { return settings_; }
    bool running() const { return server_ != nullptr; }
    const QString& problem() const { return problem_; }
    int viewers() const;
    // The addresses to open on a phone, one per network address of the machine.
    QStringList addresses() const;
    // Builds the state of the game as it is now and sends it out (the session's changes do this on their
    // own, once the change's event has been handled).
    void publish();

  signals:
    // On or off, the viewers, the token or the problem changed.
    void changed();

  private:
    bool start();
    void schedule();
    std::optional<std::string> rest_warning();

    GameSession& session_;
    RestCheck rest_;
    LiveSettings settings_;
    std::unique_ptr<LiveServer> server_;
    QString problem_;
    std::uint64_t seq_ = 0;
    bool scheduled_ = false;
    std::string rest_asked_; // the pitcher, name and date last asked about, and the answer
    std::optional<std::string> rest_answer_;
};

} // namespace pitch
