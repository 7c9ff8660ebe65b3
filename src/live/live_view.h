// SPDX-License-Identifier: GPL-3.0-or-later
// The live view: watches the game session and keeps the server's state current, turns the server on and
// off as the settings say, and offers the window what it shows. It only reads the session.
#pragma once

#include "entry/game_session.h"
#include "live/live_settings.h"
#include "season/rest_watch.h"
#include "season/season_rows.h"

#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

namespace pitch {

class LiveServer;

// The days every pitcher pitched up to a date, from the season library; nothing when there is none.
using LibraryDays = std::function<std::optional<std::vector<PitcherDay>>(const std::string& up_to_date)>;

class LiveView : public QObject {
    Q_OBJECT
  public:
    // `rest` tells whether the pitcher on the mound must still rest (as the main window asks it), `days`
    // gives the workload table its rows; an empty function asks nothing.
    LiveView(GameSession& session, RestCheck rest, LibraryDays days = {}, QObject* parent = nullptr);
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
    // Games entered the library (a game saved): the workload is asked for again.
    void library_changed();

  signals:
    // On or off, the viewers, the token or the problem changed.
    void changed();

  private:
    bool start();
    void schedule();
    std::optional<std::string> rest_warning();
    const QJsonValue& workload_table();

    GameSession& session_;
    RestWatch rest_; // asks the check only, as the page shows no day's limit
    LiveSettings settings_;
    std::unique_ptr<LiveServer> server_;
    QString problem_;
    std::uint64_t seq_ = 0;
    LibraryDays days_;
    std::string workload_date_; // the date the workload was built for; empty: build it again
    QJsonValue workload_;
    QTimer* publish_; // a zero timer: runs once the event loop has nothing else, the repaint included
};

} // namespace pitch
