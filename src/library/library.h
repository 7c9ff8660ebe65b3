// SPDX-License-Identifier: GPL-3.0-or-later
// The season library: every saved, finished or imported game in one database, a SQLite file of the
// user's or a club's PostgreSQL server, answering the questions that span games. Qt Core and Sql, no
// windows. The game files stay the source of truth: the library can be rebuilt from them.
#pragma once

#include "log/pitch_log.h"
#include "season/roster.h"
#include "season/scouting.h"
#include "season/season_rows.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pitch {

// Where a library is: a SQLite file, or a database on a PostgreSQL server. The server's password is
// never held here: libpq takes it from PGPASSWORD or ~/.pgpass.
struct LibraryPlace {
    enum class Kind { sqlite, postgresql };
    Kind kind = Kind::sqlite;
    QString path; // the SQLite file
    QString host, database, user;
    int port = 5432;

    // For messages: the file, or "postgresql://user@host:port/database".
    QString describe() const;
    bool operator==(const LibraryPlace&) const = default;
};

// The statements pitcher_days_that_count runs: each pitcher's last day (values: the last date, the game
// left out), then the days of `pitchers` pitchers each within his own dates (values: pitcher, first and
// last date for each, then the game left out). Apart for a benchmark that runs them alone.
QString last_days_sql();
QString days_within_sql(int pitchers);

// The library a `--db` names: "postgresql://user@host:port/database" (user and port may be left out),
// or else the path of a SQLite file. Nothing, with `why`, for a PostgreSQL address that does not parse.
std::optional<LibraryPlace> parse_place(const QString& text, QString* why = nullptr);

// The local library: library.sqlite in the program's data folder, beside the journal.
QString local_library_path();
// The library the settings name (比賽庫設定…), else the local one.
LibraryPlace configured_place();
void store_configured_place(const LibraryPlace& place);

// Why the library cannot be used, in Chinese. `corrupt` when a SQLite file is not a database or is
// damaged (the window then keeps it aside and offers the rebuild); `lost` when the library itself went
// (its disk, its file, the connection to its server), so that no later game can go in either.
class LibraryError : public std::runtime_error {
  public:
    LibraryError(const QString& why, bool corrupt = false, bool lost = false)
        : std::runtime_error(why.toStdString()), corrupt_(corrupt), lost_(lost || corrupt) {}
    bool corrupt() const { return corrupt_; }
    bool lost() const { return lost_; }
    QString text() const { return QString::fromStdString(what()); }

  private:
    bool corrupt_;
    bool lost_;
};

class Library {
  public:
    // Opens the library (a SQLite file is made when missing) and brings its tables up to date through
    // the migrations not yet applied. Throws LibraryError (a server out of reach, a file that is not a
    // database); nothing is changed then. A connection belongs to the thread that opened it.
    explicit Library(const LibraryPlace& place);
    // For questions alone: a SQLite file is opened read-only, never made, changed or migrated, and leaves
    // no file beside it where its folder or the file cannot be written (a library older than this program
    // is refused then, with the reason). The server is opened as above.
    struct ReadOnly {};
    Library(const LibraryPlace& place, ReadOnly);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const LibraryPlace& place() const { return place_; }

    // Puts the game in the library under its identity, replacing what was stored under it: its details
    // and every pitch of the log, in one transaction. `source` says where it came from (its file).
    void store(const std::string& id, const PitchLog& log, const QString& source);
    // Empties the library and fills it again through `fill` (which stores games), all in one
    // transaction: an error or an exception from `fill` leaves the library as it was.
    void replace_all(const std::function<void()>& fill);

    int game_count();
    // The source of a stored game; nothing when the library does not hold it.
    std::optional<QString> source_of(const std::string& id);

    // Every pitcher's days, on or before `up_to` (every day when empty) and (when given) on or after `from`
    // (YYYY-MM-DD): his pitches summed over each day's games, how many games and the first one's pitches,
    // the level of that day's last game (the one stored last), his birth date where the roster has his
    // name. Ordered by pitcher, then date. Games without a date are on no day and left out (see
    // undated_games); so is the game `except` (the one under way).
    std::vector<PitcherDay> pitcher_days(const std::string& up_to, const std::string& from = {},
                                         const std::string& except = {});
    // The days of pitcher_days that can still count on `up_to`: each pitcher's from `days_back` days
    // before his last day on or before it (see RulesChoice::days_that_count), and before that as long as
    // his days run unbroken up to that last one. The same rows for the workload of `up_to` as every day
    // would give, at a cost that does not grow with the season.
    std::vector<PitcherDay> pitcher_days_that_count(const std::string& up_to, int days_back,
                                                    const std::string& except = {});
    // The games stored without a date, each with its pitchers and their pitches, in the order stored.
    std::vector<UndatedGame> undated_games();

    // The roster, by name (byte order).
    std::vector<RosterPlayer> roster();
    // Adds the player, or changes the one of that name (of `old_name` when given: a name corrected);
    // `added` tells which. Why not, in Chinese, when the player cannot be kept (see roster_problem) or a
    // corrected name is another player's; empty when kept.
    std::string put_player(const RosterPlayer& player, const std::string& old_name = {},
                           bool* added = nullptr);
    // Every pitcher's name that a stored game holds, in byte order; the nameless left out.
    std::vector<std::string> pitchers();
    // The pitches of one pitcher (every pitcher's for an empty name) in the games the filter takes, in
    // the order of the games' dates, then of the pitches in each game.
    std::vector<SeasonPitch> season_pitches(const std::string& pitcher, const SeasonFilter& filter);
    // Every opponent a stored game names, in byte order.
    std::vector<std::string> opponents();
    // The plate appearances of an opponent's batters (one batter's, by number and name, when `who` is
    // given) in the order of the games' dates, then of each game; each with its pitches unless `pitches`
    // is false.
    std::vector<PlateAppearance> plate_appearances(const std::string& opponent, const Batter* who = nullptr,
                                                   bool pitches = true);

  private:
    void open(bool read_only);
    void migrate(bool read_only);
    QSqlDatabase db() const;

    LibraryPlace place_;
    QString connection_;
    bool in_batch_ = false;               // inside replace_all(): its transaction holds each store
    std::unique_ptr<QTemporaryDir> copy_; // a read-only library's copy, where its log could not be read
};

// The library a command works on: the one `db` names (a SQLite file or a postgresql:// address), else
// the one the settings name. Throws LibraryError when it cannot be used, or (for a question, `existing`)
// when it is a SQLite file that does not exist: a question never makes a library.
std::unique_ptr<Library> open_command_line_library(const QString& db, bool existing = false);

} // namespace pitch
