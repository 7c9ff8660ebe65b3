#include "library/library.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <map>

namespace pitch {
namespace {

// The tables, as ordered steps: each is applied once, in a transaction of its own, and recorded in
// schema_version. The SQL is the same for SQLite and PostgreSQL: dates are ISO texts, so they sort.
// A later change adds a step; a step once released never changes.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE games (id TEXT PRIMARY KEY, date TEXT NOT NULL, team TEXT NOT NULL, "
        "opponent TEXT NOT NULL, venue TEXT NOT NULL, level TEXT NOT NULL, notes TEXT NOT NULL, "
        "source TEXT NOT NULL, pitches INTEGER NOT NULL, stored BIGINT NOT NULL)",
        "CREATE INDEX games_by_date ON games (date)",
        "CREATE TABLE pitches (game_id TEXT NOT NULL, n INTEGER NOT NULL, pitcher TEXT NOT NULL, "
        "hand INTEGER NOT NULL, batter INTEGER NOT NULL, slot INTEGER NOT NULL, bats TEXT NOT NULL, "
        "strikes_before INTEGER NOT NULL, balls_before INTEGER NOT NULL, count_code INTEGER NOT NULL, "
        "ball INTEGER NOT NULL, pos INTEGER NOT NULL, gb INTEGER NOT NULL, player INTEGER NOT NULL, "
        "bp INTEGER NOT NULL, bf INTEGER NOT NULL, inning INTEGER NOT NULL, outs INTEGER NOT NULL, "
        "PRIMARY KEY (game_id, n))",
        "CREATE INDEX pitches_by_pitcher ON pitches (pitcher, game_id)",
        // Each pitcher's pitches in each game, with the game's date, level and order, kept with the
        // game: the days of every pitcher are read in order from one index, without every pitch.
        "CREATE TABLE pitcher_games (game_id TEXT NOT NULL, pitcher TEXT NOT NULL, date TEXT NOT NULL, "
        "level TEXT NOT NULL, stored BIGINT NOT NULL, pitches INTEGER NOT NULL, PRIMARY KEY (game_id, "
        "pitcher))",
        "CREATE INDEX pitcher_games_by_day ON pitcher_games (pitcher, date, stored, game_id)",
    },
    {
        // Our team's players: a pitcher's name found here is that player in every game.
        "CREATE TABLE roster (name TEXT PRIMARY KEY, number TEXT NOT NULL, throws TEXT NOT NULL, "
        "birth_date TEXT NOT NULL, retired INTEGER NOT NULL)",
    },
};

// SQLite's codes for a file that is damaged or is not a database.
bool corrupt_code(const QSqlError& e) {
    return e.nativeErrorCode() == QLatin1String("11") || e.nativeErrorCode() == QLatin1String("26");
}

// Never a null QString: a null binds as SQL NULL, and every text column holds a text.
QString text(const std::string& s) {
    return s.empty() ? QStringLiteral("") : QString::fromStdString(s);
}

std::string std_text(const QVariant& v) {
    return v.toString().toStdString();
}

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("pitchchart"),
                     QStringLiteral("pitchchart"));
}

std::atomic<int> next_connection{0};

} // namespace

QString LibraryPlace::describe() const {
    if (kind == Kind::sqlite)
        return path;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

std::optional<LibraryPlace> parse_place(const QString& text, QString* why) {
    LibraryPlace place;
    if (!text.startsWith(QLatin1String("postgresql://")) && !text.startsWith(QLatin1String("postgres://"))) {
        place.path = text;
        return place;
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString database = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || database.isEmpty() || database.contains(u'/') ||
        !url.password().isEmpty() || url.hasQuery() || url.hasFragment()) {
        if (why)
            *why = QStringLiteral("比賽庫位址不對（應為 postgresql://使用者@主機:埠/資料庫，不含密碼）：") +
                   text;
        return std::nullopt;
    }
    place.kind = LibraryPlace::Kind::postgresql;
    place.host = url.host();
    place.port = url.port(5432);
    place.database = database;
    place.user = url.userName();
    return place;
}

QString local_library_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/library.sqlite");
}

LibraryPlace configured_place() {
    QSettings s = settings();
    LibraryPlace place;
    if (s.value(QStringLiteral("library/kind")).toString() == QLatin1String("postgresql")) {
        place.kind = LibraryPlace::Kind::postgresql;
        place.host = s.value(QStringLiteral("library/host")).toString();
        place.port = s.value(QStringLiteral("library/port"), 5432).toInt();
        place.database = s.value(QStringLiteral("library/database")).toString();
        place.user = s.value(QStringLiteral("library/user")).toString();
    } else {
        place.path = local_library_path();
    }
    return place;
}

void store_configured_place(const LibraryPlace& place) {
    QSettings s = settings();
    const bool server = place.kind == LibraryPlace::Kind::postgresql;
    s.setValue(QStringLiteral("library/kind"),
               server ? QStringLiteral("postgresql") : QStringLiteral("local"));
    if (!server)
        return;
    s.setValue(QStringLiteral("library/host"), place.host);
    s.setValue(QStringLiteral("library/port"), place.port);
    s.setValue(QStringLiteral("library/database"), place.database);
    s.setValue(QStringLiteral("library/user"), place.user);
}

namespace {

[[noreturn]] void fail(const QSqlQuery& q) {
    throw LibraryError(QStringLiteral("比賽庫無法執行：") + q.lastError().text(),
                       corrupt_code(q.lastError()));
}

// One statement with its values bound, run at once; throws LibraryError when it fails. A statement
// without values (a transaction's start, a pragma) runs as it is: the server prepares no BEGIN.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!q.exec(sql))
            fail(q);
        return q;
    }
    if (!q.prepare(sql))
        fail(q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q);
    return q;
}

// A transaction that is rolled back unless committed. SQLite takes its write lock at the start, so two
// writers wait for each other instead of failing when the first of them writes.
class Transaction {
  public:
    explicit Transaction(const QSqlDatabase& db) : db_(db) {
        run(db_, db_.driverName() == QLatin1String("QSQLITE") ? QStringLiteral("BEGIN IMMEDIATE")
                                                              : QStringLiteral("BEGIN"));
    }
    ~Transaction() {
        if (!done_)
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        run(db_, QStringLiteral("COMMIT"));
        done_ = true;
    }

  private:
    QSqlDatabase db_;
    bool done_ = false;
};

int schema_version(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
        if (corrupt_code(q.lastError()))
            throw LibraryError(QStringLiteral("比賽庫檔案不是資料庫或已損壞：") + q.lastError().text(), true);
        return 0; // no table yet
    }
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

Library::Library(const LibraryPlace& place)
    : place_(place), connection_(QStringLiteral("pitch_library_%1").arg(next_connection++)) {
    const bool server = place.kind == LibraryPlace::Kind::postgresql;
    QSqlDatabase db =
        QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connection_);
    if (server) {
        db.setHostName(place.host);
        db.setPort(place.port);
        db.setDatabaseName(place.database);
        db.setUserName(place.user);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    } else {
        const QFileInfo file(place.path);
        if (file.exists() && !file.isFile()) {
            QSqlDatabase::removeDatabase(connection_);
            throw LibraryError(QStringLiteral("比賽庫不是一個檔案：") + place.path);
        }
        QDir().mkpath(file.absolutePath());
        db.setDatabaseName(place.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    try {
        if (!db.isValid())
            throw LibraryError(QStringLiteral("沒有比賽庫所需的資料庫驅動程式（Qt SQL ") + db.driverName() +
                               QStringLiteral("）"));
        if (!db.open())
            throw LibraryError(
                (server ? QStringLiteral("無法連上比賽庫 ") : QStringLiteral("無法開啟比賽庫 ")) +
                    place.describe() + QStringLiteral("：") + db.lastError().text(),
                corrupt_code(db.lastError()));
        if (!server) {
            // The write-ahead log lets readers go on while a game is stored; a commit then waits for the
            // disk only at checkpoints, and the game files stay the source of truth.
            schema_version(db); // a file that is not a database says so here, before anything is written
            run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            run(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        migrate();
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw;
    }
}

Library::~Library() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase Library::db() const {
    return QSqlDatabase::database(connection_, false);
}

void Library::migrate() {
    const QSqlDatabase d = db();
    const int known = static_cast<int>(kMigrations.size());
    int version = schema_version(d);
    if (version > known)
        throw LibraryError(QStringLiteral("比賽庫的版本 %1 比本程式新，請用新版程式").arg(version));
    const bool server = d.driverName() == QLatin1String("QPSQL");
    while (version < known) {
        Transaction t(d);
        // Two programs opening a new server library at once: the second waits, then finds the step done.
        if (server)
            run(d, QStringLiteral("SELECT pg_advisory_xact_lock(7262031)"));
        run(d, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, "
                              "applied BIGINT NOT NULL)"));
        version = schema_version(d);
        if (version < known) {
            for (const char* sql : kMigrations[static_cast<std::size_t>(version)])
                run(d, QString::fromLatin1(sql));
            ++version;
            run(d, QStringLiteral("INSERT INTO schema_version (version, applied) VALUES (?, ?)"),
                {version, QDateTime::currentMSecsSinceEpoch()});
        }
        t.commit();
    }
}

void Library::store(const std::string& id, const PitchLog& log, const QString& source) {
    const QSqlDatabase d = db();
    std::optional<Transaction> t;
    if (!in_batch_)
        t.emplace(d);
    const GameInfo& info = log.info;
    // The time it was first stored stays with a game that is stored again: it orders a day's games.
    run(d,
        QStringLiteral(
            "INSERT INTO games (id, date, team, opponent, venue, level, notes, source, pitches, stored) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET date = excluded.date, "
            "team = excluded.team, opponent = excluded.opponent, venue = excluded.venue, "
            "level = excluded.level, notes = excluded.notes, source = excluded.source, "
            "pitches = excluded.pitches"),
        {text(id), text(info.date), text(info.team), text(info.opponent), text(info.venue), text(info.level),
         text(info.notes), source.isNull() ? QStringLiteral("") : source, log.pitch_n,
         QDateTime::currentMSecsSinceEpoch()});
    run(d, QStringLiteral("DELETE FROM pitches WHERE game_id = ?"), {text(id)});
    run(d, QStringLiteral("DELETE FROM pitcher_games WHERE game_id = ?"), {text(id)});

    QSqlQuery insert(d);
    if (!insert.prepare(QStringLiteral("INSERT INTO pitches (game_id, n, pitcher, hand, batter, slot, bats, "
                                       "strikes_before, balls_before, "
                                       "count_code, ball, pos, gb, player, bp, bf, inning, outs) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        fail(insert);
    const QString game = text(id);
    std::map<std::string, int> per_pitcher;
    std::vector<QString> names(kPitcherSlots);
    for (std::size_t p = 0; p < names.size(); ++p)
        names[p] = text(log.pitcher_name[p]);
    for (int i = 0; i < log.pitch_n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto p = static_cast<std::size_t>(log.pitch_pitcher[k]);
        const PitchRecord& r = log.pitch_rec[k];
        const char bats = log.pitch_bat[k].bats;
        ++per_pitcher[log.pitcher_name[p]];
        const QVariant values[] = {game,
                                   i + 1,
                                   names[p],
                                   log.pitcher_hand[p],
                                   log.pitch_batter[k],
                                   log.pitch_slot[k],
                                   bats ? QString(QChar::fromLatin1(bats)) : QStringLiteral(""),
                                   log.pitch_strikes[k],
                                   log.pitch_balls[k],
                                   log.count_code[k],
                                   r.ball,
                                   r.pos,
                                   r.gb,
                                   r.player,
                                   r.bp,
                                   r.bf,
                                   log.pitch_inning[k],
                                   log.pitch_outs[k]};
        for (int c = 0; c < static_cast<int>(std::size(values)); ++c)
            insert.bindValue(c, values[c]);
        if (!insert.exec())
            fail(insert);
    }
    QSqlQuery first_stored = run(d, QStringLiteral("SELECT stored FROM games WHERE id = ?"), {game});
    const QVariant stored = first_stored.next() ? first_stored.value(0) : QVariant(qint64{0});
    for (const auto& [pitcher, pitches] : per_pitcher)
        run(d,
            QStringLiteral("INSERT INTO pitcher_games (game_id, pitcher, date, level, stored, pitches) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {game, text(pitcher), text(info.date), text(info.level), stored, pitches});
    if (t)
        t->commit();
}

void Library::replace_all(const std::function<void()>& fill) {
    const QSqlDatabase d = db();
    Transaction t(d);
    for (const char* table : {"pitches", "pitcher_games", "games"})
        run(d, QStringLiteral("DELETE FROM ") + QLatin1String(table));
    in_batch_ = true;
    try {
        fill();
    } catch (...) {
        in_batch_ = false;
        throw;
    }
    in_batch_ = false;
    t.commit();
}

int Library::game_count() {
    QSqlQuery q = run(db(), QStringLiteral("SELECT COUNT(*) FROM games"));
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<QString> Library::source_of(const std::string& id) {
    QSqlQuery q = run(db(), QStringLiteral("SELECT source FROM games WHERE id = ?"), {text(id)});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::vector<PitcherDay> Library::pitcher_days(const std::string& up_to, const std::string& from,
                                              const std::string& except) {
    QSqlQuery q =
        run(db(),
            QStringLiteral("SELECT g.pitcher, g.date, g.level, g.pitches, COALESCE(r.birth_date, '') "
                           "FROM pitcher_games g LEFT JOIN roster r ON r.name = g.pitcher WHERE g.date <> '' "
                           "AND g.date <= ? AND g.date >= ? AND g.game_id <> ? "
                           "ORDER BY g.pitcher, g.date, g.stored, g.game_id"),
            {up_to.empty() ? QStringLiteral("9999-12-31") : text(up_to), text(from), text(except)});
    std::vector<PitcherDay> days;
    while (q.next()) {
        std::string pitcher = std_text(q.value(0)), date = std_text(q.value(1));
        const int pitches = q.value(3).toInt();
        if (!days.empty() && days.back().pitcher == pitcher && days.back().date == date) {
            PitcherDay& day = days.back();
            if (day.games == 1)
                day.first_game_pitches = day.pitches;
            day.pitches += pitches;
            ++day.games;
            day.level = std_text(q.value(2)); // a later game of the day
            continue;
        }
        days.push_back(
            {std::move(pitcher), std::move(date), std_text(q.value(2)), pitches, 1, 0, std_text(q.value(4))});
    }
    // The server may sort texts by its locale's rules; days go in byte order whatever the back end.
    std::stable_sort(days.begin(), days.end(), [](const PitcherDay& a, const PitcherDay& b) {
        return a.pitcher != b.pitcher ? a.pitcher < b.pitcher : a.date < b.date;
    });
    return days;
}

std::vector<UndatedGame> Library::undated_games() {
    QSqlQuery q =
        run(db(), QStringLiteral("SELECT g.id, g.source, g.opponent, p.pitcher, p.pitches FROM games g "
                                 "JOIN pitcher_games p ON p.game_id = g.id WHERE g.date = '' "
                                 "ORDER BY g.stored, g.id"));
    std::vector<UndatedGame> games;
    std::string last_id;
    while (q.next()) {
        std::string id = std_text(q.value(0));
        if (games.empty() || id != last_id)
            games.push_back({std_text(q.value(1)), std_text(q.value(2)), {}});
        last_id = std::move(id);
        games.back().pitchers.emplace_back(std_text(q.value(3)), q.value(4).toInt());
    }
    for (UndatedGame& g : games)
        std::sort(g.pitchers.begin(), g.pitchers.end());
    return games;
}

std::vector<RosterPlayer> Library::roster() {
    QSqlQuery q = run(db(), QStringLiteral("SELECT name, number, throws, birth_date, retired FROM roster"));
    std::vector<RosterPlayer> players;
    while (q.next())
        players.push_back({std_text(q.value(0)), std_text(q.value(1)), std_text(q.value(2)),
                           std_text(q.value(3)), q.value(4).toInt() != 0});
    std::sort(players.begin(), players.end(),
              [](const RosterPlayer& a, const RosterPlayer& b) { return a.name < b.name; });
    return players;
}

std::string Library::put_player(const RosterPlayer& p, const std::string& old_name, bool* added_out) {
    if (std::string why = roster_problem(p); !why.empty())
        return why;
    const QSqlDatabase d = db();
    Transaction t(d);
    const std::string& was = old_name.empty() ? p.name : old_name;
    if (was != p.name && run(d, QStringLiteral("SELECT 1 FROM roster WHERE name = ?"), {text(p.name)}).next())
        return "名單上已有「" + p.name + "」。";
    const QVariantList values{text(p.name),       text(p.number),    text(p.throws),
                              text(p.birth_date), p.retired ? 1 : 0, text(was)};
    QSqlQuery updated =
        run(d,
            QStringLiteral("UPDATE roster SET name = ?, number = ?, throws = ?, birth_date = ?, "
                           "retired = ? WHERE name = ?"),
            values);
    const bool added = updated.numRowsAffected() == 0;
    if (added)
        run(d,
            QStringLiteral(
                "INSERT INTO roster (name, number, throws, birth_date, retired) VALUES (?, ?, ?, ?, ?)"),
            values.mid(0, 5));
    t.commit();
    if (added_out)
        *added_out = added;
    return {};
}

namespace {

std::vector<std::string> sorted_texts(QSqlQuery q) {
    std::vector<std::string> texts;
    while (q.next())
        texts.push_back(std_text(q.value(0)));
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

std::vector<std::string> Library::pitchers() {
    return sorted_texts(
        run(db(), QStringLiteral("SELECT DISTINCT pitcher FROM pitcher_games WHERE pitcher <> ''")));
}

std::vector<std::string> Library::opponents() {
    return sorted_texts(
        run(db(), QStringLiteral("SELECT DISTINCT opponent FROM games WHERE opponent <> ''")));
}

std::vector<SeasonPitch> Library::season_pitches(const std::string& pitcher, const SeasonFilter& filter) {
    // Only the conditions asked for are written, each with its value bound, so that the pitcher's index
    // serves the common question.
    QString sql = QStringLiteral(
        "SELECT p.game_id, g.date, p.pitcher, p.hand, p.batter, p.count_code, p.strikes_before, "
        "p.balls_before, "
        "p.bats, p.ball, p.pos, p.gb, p.player, p.bp, p.bf FROM pitches p JOIN games g ON g.id = p.game_id "
        "WHERE 1 = 1");
    QVariantList values;
    const auto where = [&](const char* condition, const std::string& value) {
        if (value.empty())
            return;
        sql += QLatin1String(condition);
        values.push_back(text(value));
    };
    where(" AND p.pitcher = ?", pitcher);
    where(" AND g.date >= ?", filter.from);
    where(" AND g.date <= ?", filter.to);
    where(" AND g.opponent = ?", filter.opponent);
    sql += QStringLiteral(" ORDER BY g.date, g.stored, g.id, p.n");
    QSqlQuery q = run(db(), sql, values);
    std::vector<SeasonPitch> pitches;
    while (q.next()) {
        SeasonPitch s;
        s.game_id = std_text(q.value(0));
        s.date = std_text(q.value(1));
        s.pitcher = std_text(q.value(2));
        s.hand = q.value(3).toInt();
        s.batter = q.value(4).toInt();
        s.count_code = q.value(5).toInt();
        s.strikes_before = q.value(6).toInt();
        s.balls_before = q.value(7).toInt();
        const QString bats = q.value(8).toString();
        s.bats = bats.isEmpty() ? 0 : static_cast<char>(bats.at(0).toLatin1());
        s.rec = {q.value(9).toInt(),  q.value(10).toInt(), q.value(11).toInt(),
                 q.value(12).toInt(), q.value(13).toInt(), q.value(14).toInt()};
        pitches.push_back(std::move(s));
    }
    return pitches;
}

} // namespace pitch
