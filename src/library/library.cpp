// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library.h"
#include "library/program_settings.h"

#include "reports/pitcher_line.h"
#include "season/workload.h"
#include "text/dates.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "text/reasons.h"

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
        // A pitch's radar speed in whole km/h; NULL where none was taken.
        "ALTER TABLE pitches ADD COLUMN kmh INTEGER",
    },
    {
        // Our team's players: a pitcher's name found here is that player in every game.
        "CREATE TABLE roster (name TEXT PRIMARY KEY, number TEXT NOT NULL, throws TEXT NOT NULL, "
        "birth_date TEXT NOT NULL, retired INTEGER NOT NULL)",
    },
    {
        // Each plate appearance's batter, by the game's plate appearance number, with the numbers of its
        // first and last pitch; and where a ball in play went, in feet (NULL where no spot was marked).
        "CREATE TABLE appearances (game_id TEXT NOT NULL, batter INTEGER NOT NULL, opponent TEXT NOT NULL, "
        "slot INTEGER NOT NULL, number TEXT NOT NULL, name TEXT NOT NULL, bats TEXT NOT NULL, "
        "first_n INTEGER NOT NULL, last_n INTEGER NOT NULL, under_way INTEGER NOT NULL, "
        "PRIMARY KEY (game_id, batter))",
        "CREATE INDEX appearances_by_batter ON appearances (opponent, number, name)",
        "ALTER TABLE pitches ADD COLUMN spot_x INTEGER",
        "ALTER TABLE pitches ADD COLUMN spot_y INTEGER",
    },
};

// SQLite's codes for a file that is damaged or is not a database.
bool corrupt_code(const QSqlError& e) {
    return e.nativeErrorCode() == QLatin1String("11") || e.nativeErrorCode() == QLatin1String("26");
}

// A failure in Chinese, and whether the library went with it: its file or disk (SQLite: read-only, an
// I/O error, damaged, full, not to be opened, not a database) or the server (the connection gone, the
// server shutting down or out of disk or memory). After any other failure the next game may still go in.
LibraryError library_error(const QString& head, const QSqlError& e, bool server) {
    const QString code = e.nativeErrorCode();
    if (server) {
        const std::string reason =
            postgres_reason(code.toStdString(), (e.databaseText() + e.driverText()).toStdString());
        const bool lost = code.isEmpty() || code.startsWith(QLatin1String("08")) ||
                          code.startsWith(QLatin1String("57")) || code.startsWith(QLatin1String("53"));
        return LibraryError(head + QString::fromStdString(reason), false, lost);
    }
    const int primary = code.toInt() & 0xff;
    const bool lost =
        primary == 8 || primary == 10 || primary == 11 || primary == 13 || primary == 14 || primary == 26;
    return LibraryError(head + QString::fromStdString(sqlite_reason(code.toInt())), corrupt_code(e), lost);
}

bool on_server(const QSqlDriver* driver) {
    return driver && driver->dbmsType() == QSqlDriver::PostgreSQL;
}

// Never a null QString: a null binds as SQL NULL, and every text column holds a text.
QString text(const std::string& s) {
    return s.empty() ? QStringLiteral("") : QString::fromStdString(s);
}

std::string std_text(const QVariant& v) {
    return v.toString().toStdString();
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
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.isEmpty())
        return refuse(QStringLiteral(
            "沒有指定比賽庫（應為 SQLite 檔案的路徑，或 postgresql://使用者@主機:埠/資料庫）"));
    if (!text.startsWith(QLatin1String("postgresql://")) && !text.startsWith(QLatin1String("postgres://"))) {
        // Any other address ("mysql://…") would otherwise become folders named after it.
        static const QRegularExpression other_scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        if (other_scheme.match(text).hasMatch())
            return refuse(
                QStringLiteral("不支援這種比賽庫（只能是 SQLite 檔案的路徑，或 postgresql://…）：") + text);
        place.path = text;
        return place;
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString database = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || database.isEmpty() || database.contains(u'/') ||
        !url.password().isEmpty() || url.hasQuery() || url.hasFragment()) {
        return refuse(
            QStringLiteral("比賽庫位址不對（應為 postgresql://使用者@主機:埠/資料庫，不含密碼）：") + text);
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
    QSettings s = program_settings();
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
    QSettings s = program_settings();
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
    throw library_error(QStringLiteral("比賽庫無法執行："), q.lastError(), on_server(q.driver()));
}

// The functions of PostgreSQL's client library, from the copy that Qt's PostgreSQL driver loaded with
// itself. The program does not link the library: loading it and what it needs (Kerberos, LDAP, GnuTLS)
// was a third of the dynamic linker's work at every start, for every export and window that never
// opens a server.
struct ClientLibrary {
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQcmdTuples) PQcmdTuples = nullptr;
    decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
    decltype(&::PQexecParams) PQexecParams = nullptr;
    decltype(&::PQgetisnull) PQgetisnull = nullptr;
    decltype(&::PQgetlength) PQgetlength = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;
    decltype(&::PQntuples) PQntuples = nullptr;
    decltype(&::PQresultErrorField) PQresultErrorField = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQstatus) PQstatus = nullptr;
};

template <class F> bool take(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(::dlsym(library, name));
    return f != nullptr;
}

// Asked for only once a server's connection is open, so its driver has loaded the library; null when a
// function is missing.
const ClientLibrary* loaded_client_library() {
    static const std::optional<ClientLibrary> found = []() -> std::optional<ClientLibrary> {
        // RTLD_NOLOAD: the driver's own copy, never a second one.
        void* library = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        ClientLibrary c;
        if (library && take(library, "PQclear", c.PQclear) && take(library, "PQcmdTuples", c.PQcmdTuples) &&
            take(library, "PQerrorMessage", c.PQerrorMessage) &&
            take(library, "PQexecParams", c.PQexecParams) && take(library, "PQgetisnull", c.PQgetisnull) &&
            take(library, "PQgetlength", c.PQgetlength) && take(library, "PQgetvalue", c.PQgetvalue) &&
            take(library, "PQntuples", c.PQntuples) &&
            take(library, "PQresultErrorField", c.PQresultErrorField) &&
            take(library, "PQresultStatus", c.PQresultStatus) && take(library, "PQstatus", c.PQstatus))
            return c;
        return std::nullopt;
    }();
    return found ? &*found : nullptr;
}

// The client library, once server_connection has given a connection.
const ClientLibrary& pq() {
    return *loaded_client_library();
}

// The server's connection as the client library holds it; null for SQLite. A server whose client
// library's functions cannot be found is refused: Qt's own statements would write the values into the SQL.
PGconn* server_connection(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type by the structure's own name, pg_conn.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    if (!loaded_client_library())
        throw LibraryError(QStringLiteral("比賽庫無法使用：找不到 PostgreSQL 的用戶端程式庫（libpq.so.5）"),
                           false, true);
    return *static_cast<PGconn* const*>(handle.constData());
}

// SQLite's connection under Qt's driver (the same shared SQLite library); null for the server.
sqlite3* sqlite_connection(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

[[noreturn]] void fail_on_sqlite(sqlite3* db) {
    const QSqlError e(QString::fromUtf8(sqlite3_errmsg(db)), {}, QSqlError::StatementError,
                      QString::number(sqlite3_errcode(db)));
    throw library_error(QStringLiteral("比賽庫無法執行："), e, false);
}

// The rows a statement gave: from SQLite's own statement for a statement with values, through Qt for
// the others, from the client library for the server (each value as its text, which QVariant turns into
// the number asked for). SQLite's texts are read as its UTF-8, without Qt's rounds through UTF-16.
class Rows {
  public:
    explicit Rows(QSqlQuery q) : q_(std::move(q)) {}
    explicit Rows(PGresult* r) : r_(r, pq().PQclear) {}
    explicit Rows(sqlite3_stmt* s) : s_(s, sqlite3_finalize) {}
    bool next() {
        if (r_)
            return ++row_ < pq().PQntuples(r_.get());
        if (!s_)
            return q_.next();
        return step();
    }
    // Runs the statement at once, as Qt's exec does: its first row is the first next()'s.
    void start() {
        first_ = step();
        started_ = true;
    }
    QVariant value(int i) const {
        if (s_) {
            switch (sqlite3_column_type(s_.get(), i)) {
            case SQLITE_NULL:
                return QVariant();
            case SQLITE_INTEGER:
                return QVariant(qint64{sqlite3_column_int64(s_.get(), i)});
            case SQLITE_FLOAT:
                return QVariant(sqlite3_column_double(s_.get(), i));
            default:
                return QString::fromStdString(text(i));
            }
        }
        if (!r_)
            return q_.value(i);
        if (pq().PQgetisnull(r_.get(), row_, i))
            return QVariant();
        return QString::fromUtf8(pq().PQgetvalue(r_.get(), row_, i), pq().PQgetlength(r_.get(), row_, i));
    }
    // A value as UTF-8 text; NULL as empty.
    std::string text(int i) const {
        if (r_)
            return std::string(pq().PQgetvalue(r_.get(), row_, i),
                               static_cast<std::size_t>(pq().PQgetlength(r_.get(), row_, i)));
        if (!s_)
            return q_.value(i).toString().toStdString();
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_.get(), i));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s_.get(), i)))
                 : std::string();
    }
    // How many rows an UPDATE or DELETE changed.
    int affected() const {
        if (s_)
            return sqlite3_changes(sqlite3_db_handle(s_.get()));
        return r_ ? std::atoi(pq().PQcmdTuples(r_.get())) : q_.numRowsAffected();
    }
    // A statement left open would hold its snapshot, and SQLite's log, past the commit.
    void finish() {
        if (s_)
            sqlite3_reset(s_.get());
        else if (!r_)
            q_.finish();
    }

  private:
    bool step() {
        if (started_) {
            started_ = false;
            return first_;
        }
        const int rc = sqlite3_step(s_.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail_on_sqlite(sqlite3_db_handle(s_.get()));
        return rc == SQLITE_ROW;
    }

    QSqlQuery q_;
    std::unique_ptr<PGresult, void (*)(PGresult*)> r_{nullptr, nullptr};
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s_{nullptr, sqlite3_finalize};
    int row_ = -1;
    bool started_ = false, first_ = false;
};

Rows server_result(PGconn* conn, PGresult* r);

// A statement with its values on SQLite's own connection: Qt's driver would bind each value as UTF-16
// and look up a name for every position.
Rows run_on_sqlite(sqlite3* db, const QString& sql, const QVariantList& values) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &s, nullptr) != SQLITE_OK)
        fail_on_sqlite(db);
    Rows rows(s);
    for (int k = 0; k < static_cast<int>(values.size()); ++k) {
        const QVariant& v = values[k];
        int rc = SQLITE_OK;
        if (v.isNull())
            rc = sqlite3_bind_null(s, k + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                 v.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(s, k + 1, v.toLongLong());
        else {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(s, k + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            fail_on_sqlite(db);
    }
    rows.start();
    return rows;
}

// A statement with its values on the server: Qt's driver would write the values, escaped, into the text
// of an EXECUTE; here the statement goes with "$1", "$2" ... and the values travel apart from it, as
// parameters of the extended query protocol (PQexecParams), so that no value is ever read as SQL. A NUL,
// which a text parameter cannot carry, is refused rather than cut off.
Rows run_on_server(PGconn* conn, const QString& sql, const QVariantList& values) {
    QString numbered;
    int n = 0;
    for (const QChar c : sql)
        numbered += c == u'?' ? QStringLiteral("$%1").arg(++n) : QString(c);
    std::vector<QByteArray> texts;
    std::vector<const char*> params;
    texts.reserve(static_cast<std::size_t>(values.size()));
    for (const QVariant& v : values) {
        texts.push_back(v.toString().toUtf8());
        if (texts.back().contains('\0'))
            throw LibraryError(QStringLiteral("比賽庫無法執行：資料含 NUL 字元"));
    }
    // Pointers are taken once every text is in place; a null value goes as SQL's NULL.
    for (std::size_t k = 0; k < texts.size(); ++k)
        params.push_back(values[static_cast<qsizetype>(k)].isNull() ? nullptr : texts[k].constData());
    PGresult* r = pq().PQexecParams(conn, numbered.toUtf8().constData(), static_cast<int>(params.size()),
                                    nullptr, params.data(), nullptr, nullptr, 0);
    return server_result(conn, r);
}

// The rows of a server's statement, or its failure as a LibraryError.
Rows server_result(PGconn* conn, PGresult* r) {
    const ExecStatusType status = pq().PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return Rows(r);
    const char* state = r ? pq().PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QSqlError e(QString::fromUtf8(pq().PQerrorMessage(conn)), {}, QSqlError::StatementError,
                      pq().PQstatus(conn) == CONNECTION_BAD || !state ? QString()
                                                                      : QString::fromLatin1(state));
    pq().PQclear(r);
    throw library_error(QStringLiteral("比賽庫無法執行："), e, true);
}

// One statement with its values bound, run at once; throws LibraryError when it fails. A statement
// without values (a transaction's start, a pragma) runs as it is.
Rows run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!q.exec(sql))
            fail(q);
        return Rows(std::move(q));
    }
    if (PGconn* conn = server_connection(db))
        return run_on_server(conn, sql, values);
    if (sqlite3* lite = sqlite_connection(db))
        return run_on_sqlite(lite, sql, values);
    if (!q.prepare(sql))
        fail(q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q);
    return Rows(std::move(q));
}

// One statement prepared once and run row after row, its values bound one by one in column order, as
// they are, with no text made per value: SQLite's through its own handle; the server's as parameters of
// the extended query protocol, as run() sends them.
class Statement {
  public:
    Statement(const QSqlDatabase& db, const char* sql) : conn_(server_connection(db)) {
        if (conn_) {
            int n = 0;
            for (const char* c = sql; *c; ++c)
                *c == '?' ? (sql_ += '$') += std::to_string(++n) : sql_ += *c;
            return;
        }
        db_ = sqlite_connection(db);
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Never a null for a text: every text column holds a text (an empty one at least).
    Statement& text(std::string_view v) {
        if (conn_) {
            if (v.find('\0') != std::string_view::npos) // a text parameter ends at a NUL
                throw LibraryError(QStringLiteral("比賽庫無法執行：資料含 NUL 字元"));
            return param(std::string(v));
        }
        bound(sqlite3_bind_text(stmt_, ++at_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& number(std::int64_t v) {
        if (conn_)
            return param(std::to_string(v));
        bound(sqlite3_bind_int64(stmt_, ++at_, v));
        return *this;
    }
    Statement& null() {
        if (conn_)
            return param(std::nullopt);
        bound(sqlite3_bind_null(stmt_, ++at_));
        return *this;
    }
    // Runs it with the values bound so far, then takes new ones; throws LibraryError when it fails.
    void run() {
        at_ = 0;
        if (conn_) {
            std::vector<const char*> params;
            for (const std::optional<std::string>& v : values_)
                params.push_back(v ? v->c_str() : nullptr);
            PGresult* r = pq().PQexecParams(conn_, sql_.c_str(), static_cast<int>(params.size()), nullptr,
                                            params.data(), nullptr, nullptr, 0);
            values_.clear();
            server_result(conn_, r);
            return;
        }
        const int done = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (done != SQLITE_DONE && done != SQLITE_ROW)
            fail();
    }

  private:
    Statement& param(std::optional<std::string> v) {
        values_.push_back(std::move(v));
        return *this;
    }
    void bound(int result) {
        if (result != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const {
        const QSqlError e({}, QString::fromUtf8(sqlite3_errmsg(db_)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(db_)));
        throw library_error(QStringLiteral("比賽庫無法執行："), e, false);
    }

    PGconn* conn_;
    std::string sql_; // the server's, numbered
    std::vector<std::optional<std::string>> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int at_ = 0;
};

// A transaction that is rolled back unless committed. SQLite takes its write lock at the start, so two
// writers wait for each other instead of failing when the first of them writes. Inside another
// transaction it is a savepoint: one game that fails is taken back alone.
class Transaction {
  public:
    explicit Transaction(const QSqlDatabase& db, bool nested = false) : db_(db), nested_(nested) {
        run(db_, nested_                                        ? QStringLiteral("SAVEPOINT one_game")
                 : db_.driverName() == QLatin1String("QSQLITE") ? QStringLiteral("BEGIN IMMEDIATE")
                                                                : QStringLiteral("BEGIN"));
    }
    ~Transaction() {
        if (done_)
            return;
        QSqlQuery(db_).exec(nested_ ? QStringLiteral("ROLLBACK TO SAVEPOINT one_game")
                                    : QStringLiteral("ROLLBACK"));
        if (nested_)
            QSqlQuery(db_).exec(QStringLiteral("RELEASE SAVEPOINT one_game"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        run(db_, nested_ ? QStringLiteral("RELEASE SAVEPOINT one_game") : QStringLiteral("COMMIT"));
        done_ = true;
    }

  private:
    QSqlDatabase db_;
    bool nested_;
    bool done_ = false;
};

int schema_version(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
        if (corrupt_code(q.lastError()))
            throw library_error(QStringLiteral("比賽庫檔案不是資料庫或已損壞："), q.lastError(), false);
        return 0; // no table yet
    }
    return q.next() ? q.value(0).toInt() : 0;
}

// Each plate appearance of the game with its batter: the pitches of one share a plate appearance
// number and follow each other.
void store_appearances(const QSqlDatabase& d, const std::string& game, const PitchLog& log) {
    Statement(d, "DELETE FROM appearances WHERE game_id = ?").text(game).run();
    Statement insert(d,
                     "INSERT INTO appearances (game_id, batter, opponent, slot, number, name, bats, first_n, "
                     "last_n, under_way) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int first = 0; first < log.pitch_n;) {
        const auto at = [](int k) { return static_cast<std::size_t>(k); };
        int last = first;
        while (last + 1 < log.pitch_n && log.pitch_batter[at(last + 1)] == log.pitch_batter[at(first)])
            ++last;
        const Batter& b = log.pitch_bat[at(first)];
        const char bats = log.pitch_bat[at(last)].bats;
        insert.text(game)
            .number(log.pitch_batter[at(first)])
            .text(log.info.opponent)
            .number(log.pitch_slot[at(first)])
            .text(b.number)
            .text(b.name)
            .text(std::string_view(&bats, bats ? 1 : 0))
            .number(first + 1)
            .number(last + 1)
            .number(last == log.pitch_n - 1 && !log.atbat_over ? 1 : 0)
            .run();
        first = last + 1;
    }
}

} // namespace

namespace {

bool writable(const QString& path) {
    return QFileInfo(path).isWritable();
}

} // namespace

Library::Library(const LibraryPlace& place)
    : place_(place), connection_(QStringLiteral("pitch_library_%1").arg(next_connection++)) {
    open(false);
}

Library::Library(const LibraryPlace& place, ReadOnly)
    : place_(place), connection_(QStringLiteral("pitch_library_%1").arg(next_connection++)) {
    open(true);
}

void Library::open(bool read_only) {
    const LibraryPlace& place = place_;
    const bool server = place.kind == LibraryPlace::Kind::postgresql;
    // Refused before a connection exists, which Qt would otherwise warn of on removing it.
    if (!server && QFileInfo::exists(place.path) && !QFileInfo(place.path).isFile())
        throw LibraryError(QStringLiteral("比賽庫不是一個檔案：") + place.path);
    QSqlDatabase db =
        QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connection_);
    if (server) {
        db.setHostName(place.host);
        db.setPort(place.port);
        db.setDatabaseName(place.database);
        db.setUserName(place.user);
        // The server's notices ("relation ... already exists, skipping") stay off the standard error.
        db.setConnectOptions(QStringLiteral("connect_timeout=5;options='-c client_min_messages=warning'"));
    } else if (!read_only) {
        const QFileInfo file(place.path);
        QDir().mkpath(file.absolutePath());
        db.setDatabaseName(place.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        const QFileInfo file(place.path);
        const QString wal = place.path + QStringLiteral("-wal");
        QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
        if (writable(place.path) && writable(file.absolutePath())) {
            uri += QStringLiteral("?mode=ro"); // a writer may be at work beside it
        } else if (QFileInfo(wal).size() == 0) {
            // Nothing can change it: no locks, no shared-memory file.
            uri += QStringLiteral("?immutable=1");
        } else if (QFileInfo::exists(place.path + QStringLiteral("-shm"))) {
            uri += QStringLiteral("?mode=ro"); // the log left beside it is read through its index
        } else {
            // A log left without its index, which cannot be made here: the two are read from a copy.
            copy_ = std::make_unique<QTemporaryDir>();
            const QString copy = copy_->filePath(QStringLiteral("library.sqlite"));
            if (!copy_->isValid() || !QFile::copy(place.path, copy) ||
                !QFile::copy(wal, copy + QStringLiteral("-wal")))
                throw LibraryError(QStringLiteral("無法讀取比賽庫（其記錄檔無法在唯讀的資料夾讀取）：") +
                                   place.path);
            uri = QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
        }
        db.setDatabaseName(uri);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
    }
    try {
        if (!db.isValid()) {
            // Debian packs each driver apart; the server's is only a recommendation of ours.
            const QString package =
                server ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite");
            throw LibraryError(QStringLiteral("沒有比賽庫所需的資料庫驅動程式（Qt SQL ") + db.driverName() +
                               QStringLiteral("）：請先安裝套件 ") + package +
                               QStringLiteral("（sudo apt install ") + package + QStringLiteral("）。"));
        }
        if (!db.open())
            throw library_error(
                (server ? QStringLiteral("無法連上比賽庫 ") : QStringLiteral("無法開啟比賽庫 ")) +
                    place.describe() + QStringLiteral("："),
                db.lastError(), server);
        if (!server && read_only) {
            schema_version(db);
        } else if (!server) {
            // The write-ahead log lets readers go on while a game is stored; a commit then waits for the
            // disk only at checkpoints, and the game files stay the source of truth.
            schema_version(db); // a file that is not a database says so here, before anything is written
            run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            run(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
            // Each checkpoint (at every 1,000 pages) cuts the log back to 64 MB at most.
            run(db, QStringLiteral("PRAGMA journal_size_limit=67108864"));
        }
        migrate(read_only && !server);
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

void Library::migrate(bool read_only) {
    const QSqlDatabase d = db();
    const int known = static_cast<int>(kMigrations.size());
    int version = schema_version(d);
    if (version > known)
        throw LibraryError(QStringLiteral("比賽庫的版本 %1 比本程式新，請用新版程式").arg(version));
    if (read_only && version < known)
        throw LibraryError(QStringLiteral("比賽庫的版本較舊，須先由本程式更新（例如匯入或儲存一場比賽）：") +
                           place_.path);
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
    Transaction t(d, in_batch_);
    const GameInfo& info = log.info;
    // The time it was first stored stays with a game that is stored again: it orders a day's games.
    Statement(d, "INSERT INTO games (id, date, team, opponent, venue, level, notes, source, pitches, stored) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET date = excluded.date, "
                 "team = excluded.team, opponent = excluded.opponent, venue = excluded.venue, "
                 "level = excluded.level, notes = excluded.notes, source = excluded.source, "
                 "pitches = excluded.pitches")
        .text(id)
        .text(info.date)
        .text(info.team)
        .text(info.opponent)
        .text(info.venue)
        .text(info.level)
        .text(info.notes)
        .text(source.toStdString())
        .number(log.pitch_n)
        .number(QDateTime::currentMSecsSinceEpoch())
        .run();
    Statement(d, "DELETE FROM pitches WHERE game_id = ?").text(id).run();
    Statement(d, "DELETE FROM pitcher_games WHERE game_id = ?").text(id).run();

    Statement insert(d, "INSERT INTO pitches (game_id, n, pitcher, hand, batter, slot, bats, strikes_before, "
                        "balls_before, count_code, ball, pos, gb, player, bp, bf, inning, outs, kmh, spot_x, "
                        "spot_y) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::map<std::string, int> per_pitcher;
    for (int i = 0; i < log.pitch_n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto p = static_cast<std::size_t>(log.pitch_pitcher[k]);
        const PitchRecord& r = log.pitch_rec[k];
        const char bats = log.pitch_bat[k].bats;
        ++per_pitcher[log.pitcher_name[p]];
        insert.text(id)
            .number(i + 1)
            .text(log.pitcher_name[p])
            .number(log.pitcher_hand[p])
            .number(log.pitch_batter[k])
            .number(log.pitch_slot[k])
            .text(std::string_view(&bats, bats ? 1 : 0))
            .number(log.pitch_strikes[k])
            .number(log.pitch_balls[k])
            .number(log.count_code[k])
            .number(r.ball)
            .number(r.pos)
            .number(r.gb)
            .number(r.player)
            .number(r.bp)
            .number(r.bf)
            .number(log.pitch_inning[k])
            .number(log.pitch_outs[k]);
        log.pitch_kmh[k] > 0 ? insert.number(log.pitch_kmh[k]) : insert.null();
        if (const FieldSpot& spot = log.pitch_spot[k]; spot.set)
            insert.number(spot.x).number(spot.y);
        else
            insert.null().null();
        insert.run();
    }
    Rows first_stored = run(d, QStringLiteral("SELECT stored FROM games WHERE id = ?"), {text(id)});
    const qint64 stored = first_stored.next() ? first_stored.value(0).toLongLong() : 0;
    first_stored.finish();
    Statement per_game(d, "INSERT INTO pitcher_games (game_id, pitcher, date, level, stored, pitches) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto& [pitcher, pitches] : per_pitcher)
        per_game.text(id).text(pitcher).text(info.date).text(info.level).number(stored).number(pitches).run();
    store_appearances(d, id, log);
    t.commit();
}

void Library::replace_all(const std::function<void()>& fill) {
    const QSqlDatabase d = db();
    // One transaction's pages stay in the write-ahead log until it commits, so a rebuild (the whole
    // library in one) runs on a rollback journal instead, which holds at most the pages it replaces.
    // Another program holding the library open keeps it in WAL mode; the rebuild then runs on that.
    const bool sqlite = !on_server(d.driver());
    if (sqlite)
        QSqlQuery(d).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    const auto back_to_wal = qScopeGuard([&] {
        if (sqlite)
            QSqlQuery(d).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    });
    Transaction t(d);
    for (const char* table : {"pitches", "pitcher_games", "appearances", "games"})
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
    Rows q = run(db(), QStringLiteral("SELECT COUNT(*) FROM games"));
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<QString> Library::source_of(const std::string& id) {
    Rows q = run(db(), QStringLiteral("SELECT source FROM games WHERE id = ?"), {text(id)});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

namespace {

// The days of pitcher_days from rows of pitcher, date, level, pitches and birth date, in the order of
// pitcher, date and then of the day's games.
void add_days(Rows& q, std::vector<PitcherDay>& days) {
    while (q.next()) {
        std::string pitcher = q.text(0), date = q.text(1);
        const int pitches = q.value(3).toInt();
        if (!days.empty() && days.back().pitcher == pitcher && days.back().date == date) {
            PitcherDay& day = days.back();
            if (day.games == 1)
                day.first_game_pitches = day.pitches;
            day.pitches += pitches;
            ++day.games;
            day.level = q.text(2); // a later game of the day
            continue;
        }
        days.push_back({std::move(pitcher), std::move(date), q.text(2), pitches, 1, 0, q.text(4)});
    }
}

// The server may sort texts by its locale's rules; days go in byte order whatever the back end.
void sort_days(std::vector<PitcherDay>& days) {
    std::stable_sort(days.begin(), days.end(), [](const PitcherDay& a, const PitcherDay& b) {
        return a.pitcher != b.pitcher ? a.pitcher < b.pitcher : a.date < b.date;
    });
}

const char* const kDaySelect = "SELECT g.pitcher, g.date, g.level, g.pitches, COALESCE(r.birth_date, '') ";
const char* const kDayOrder = " ORDER BY g.pitcher, g.date, g.stored, g.game_id";

// A pitcher with the dates of his days to read.
struct DayRange {
    std::string pitcher, first, last;
};

// Each range's days, a statement for many ranges at a time.
void add_days_within(const QSqlDatabase& db, const std::vector<DayRange>& ranges, const std::string& except,
                     std::vector<PitcherDay>& days) {
    constexpr std::size_t kPerStatement = 500; // well within either back end's count of values
    for (std::size_t start = 0; start < ranges.size(); start += kPerStatement) {
        const std::size_t n = std::min(kPerStatement, ranges.size() - start);
        QVariantList values;
        for (std::size_t k = start; k < start + n; ++k)
            values << text(ranges[k].pitcher) << text(ranges[k].first) << text(ranges[k].last);
        values << text(except);
        Rows q = run(db, days_within_sql(static_cast<int>(n)), values);
        add_days(q, days);
    }
}

// Whether a pitcher's days (in date order, none empty) run unbroken from the first to the last.
bool unbroken(std::span<const PitcherDay> days) {
    for (std::size_t k = 1; k < days.size(); ++k)
        if (!date_problem(days[k - 1].date).empty() || date_after(days[k - 1].date, 0) != days[k].date)
            return false;
    return true;
}

} // namespace

QString last_days_sql() {
    // Each name, then his last day, found by a seek in the index each rather than by reading it whole:
    // the cost follows the pitchers, not the days of the season.
    return QStringLiteral(
        "WITH RECURSIVE p (name) AS (SELECT MIN(pitcher) FROM pitcher_games UNION ALL "
        "SELECT (SELECT MIN(pitcher) FROM pitcher_games WHERE pitcher > p.name) FROM p WHERE p.name IS NOT "
        "NULL) "
        "SELECT name, last_day FROM (SELECT name, (SELECT MAX(date) FROM pitcher_games WHERE pitcher = "
        "p.name "
        "AND date <= ? AND date <> '' AND game_id <> ?) AS last_day FROM p WHERE name IS NOT NULL) d "
        "WHERE last_day IS NOT NULL");
}

QString days_within_sql(int pitchers) {
    QString sql = QStringLiteral("WITH w (pitcher, first_day, last_day) AS (VALUES (?, ?, ?)");
    for (int k = 1; k < pitchers; ++k)
        sql += QStringLiteral(", (?, ?, ?)");
    return sql + QStringLiteral(") ") + QLatin1String(kDaySelect) +
           QStringLiteral("FROM w JOIN pitcher_games g ON g.pitcher = w.pitcher AND g.date >= w.first_day "
                          "AND g.date <= w.last_day LEFT JOIN roster r ON r.name = g.pitcher "
                          "WHERE g.game_id <> ?") +
           QLatin1String(kDayOrder);
}

std::vector<PitcherDay> Library::pitcher_days(const std::string& up_to, const std::string& from,
                                              const std::string& except) {
    Rows q = run(db(),
                 QLatin1String(kDaySelect) +
                     QStringLiteral("FROM pitcher_games g LEFT JOIN roster r ON r.name = g.pitcher "
                                    "WHERE g.date <> '' AND g.date <= ? AND g.date >= ? AND g.game_id <> ?") +
                     QLatin1String(kDayOrder),
                 {up_to.empty() ? QStringLiteral("9999-12-31") : text(up_to), text(from), text(except)});
    std::vector<PitcherDay> days;
    add_days(q, days);
    sort_days(days);
    return days;
}

std::vector<PitcherDay> Library::pitcher_days_that_count(const std::string& up_to, int days_back,
                                                         const std::string& except) {
    const QSqlDatabase d = db();
    std::vector<DayRange> ranges;
    {
        Rows last = run(d, last_days_sql(), {text(up_to), text(except)});
        while (last.next()) {
            std::string day = last.text(1);
            // A date that does not read: all his days, as the workload then finds his last real one.
            std::string first = date_problem(day).empty() ? date_after(day, -days_back - 1) : std::string();
            ranges.push_back({last.text(0), std::move(first), std::move(day)});
        }
    }
    std::vector<PitcherDay> days;
    add_days_within(d, ranges, except, days);
    // A run of days in a row that reaches back to the first day read may go on before it: such a
    // pitcher's days are read whole, so the days in a row are counted from the first of them.
    std::map<std::string_view, const DayRange*> range_of;
    for (const DayRange& r : ranges)
        range_of.emplace(r.pitcher, &r);
    std::vector<DayRange> whole;
    std::vector<PitcherDay> kept;
    for (auto it = days.begin(); it != days.end();) {
        const auto end =
            std::find_if(it, days.end(), [&](const PitcherDay& p) { return p.pitcher != it->pitcher; });
        const DayRange& range = *range_of.at(it->pitcher);
        if (!range.first.empty() && it->date == range.first && unbroken({it, end}))
            whole.push_back({range.pitcher, std::string(), range.last});
        else
            kept.insert(kept.end(), std::make_move_iterator(it), std::make_move_iterator(end));
        it = end;
    }
    add_days_within(d, whole, except, kept);
    sort_days(kept);
    return kept;
}

std::vector<UndatedGame> Library::undated_games() {
    Rows q = run(db(), QStringLiteral("SELECT g.id, g.source, g.opponent, p.pitcher, p.pitches FROM games g "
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
    Rows q = run(db(), QStringLiteral("SELECT name, number, throws, birth_date, retired FROM roster"));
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
    Rows updated = run(d,
                       QStringLiteral("UPDATE roster SET name = ?, number = ?, throws = ?, birth_date = ?, "
                                      "retired = ? WHERE name = ?"),
                       values);
    const bool added = updated.affected() == 0;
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

std::vector<std::string> sorted_texts(Rows q) {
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
        "p.bats, p.ball, p.pos, p.gb, p.player, p.bp, p.bf, p.inning, p.outs, nx.inning, nx.outs, p.kmh "
        "FROM pitches p JOIN games g ON g.id = p.game_id "
        // The game's next pitch, whoever threw it: the outs made in between are this pitch's pitcher's.
        "LEFT JOIN pitches nx ON nx.game_id = p.game_id AND nx.n = p.n + 1 "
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
    Rows q = run(db(), sql, values);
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
        const int inning = q.value(15).toInt(), outs = q.value(16).toInt();
        s.outs = q.value(17).isNull() ? outs_of_last_pitch(s.rec, s.strikes_before, s.balls_before, outs)
                                      : outs_between(inning, outs, q.value(17).toInt(), q.value(18).toInt());
        s.kmh = q.value(19).toInt(); // NULL: 0, not measured
        pitches.push_back(std::move(s));
    }
    return pitches;
}

std::vector<PlateAppearance> Library::plate_appearances(const std::string& opponent, const Batter* who,
                                                        bool pitches) {
    QString sql = QStringLiteral("SELECT a.game_id, g.date, a.batter, a.slot, a.number, a.name, a.bats, "
                                 "a.under_way, a.first_n, a.last_n");
    if (pitches)
        sql += QStringLiteral(
            ", p.n, p.pitcher, p.hand, p.ball, p.pos, p.gb, p.player, p.bp, p.bf, "
            "p.strikes_before, p.balls_before, p.count_code, p.bats, p.spot_x, p.spot_y, p.inning");
    sql += QStringLiteral(" FROM appearances a JOIN games g ON g.id = a.game_id");
    // A plate appearance's pitches are read by the game's pitch numbers, through the pitches' key.
    if (pitches)
        sql += QStringLiteral(
            " JOIN pitches p ON p.game_id = a.game_id AND p.n >= a.first_n AND p.n <= a.last_n");
    sql += QStringLiteral(" WHERE a.opponent = ?");
    QVariantList values{text(opponent)};
    if (who) {
        sql += QStringLiteral(" AND a.number = ? AND a.name = ?");
        values << text(who->number) << text(who->name);
    }
    sql += pitches ? QStringLiteral(" ORDER BY g.date, g.stored, g.id, p.n")
                   : QStringLiteral(" ORDER BY g.date, g.stored, g.id, a.batter");
    Rows q = run(db(), sql, values);
    std::vector<PlateAppearance> appearances;
    while (q.next()) {
        const std::string game = std_text(q.value(0));
        const int batter = q.value(2).toInt();
        if (appearances.empty() || appearances.back().game_id != game ||
            appearances.back().batter != batter) {
            PlateAppearance pa;
            pa.game_id = game;
            pa.date = std_text(q.value(1));
            pa.opponent = opponent;
            pa.batter = batter;
            pa.slot = q.value(3).toInt();
            const QString bats = q.value(6).toString();
            pa.who = {std_text(q.value(4)), std_text(q.value(5)),
                      bats.isEmpty() ? char(0) : static_cast<char>(bats.at(0).toLatin1())};
            pa.under_way = q.value(7).toInt() != 0;
            if (pitches)
                pa.pitches.reserve(static_cast<std::size_t>(q.value(9).toInt() - q.value(8).toInt() + 1));
            appearances.push_back(std::move(pa));
        }
        if (!pitches)
            continue;
        PlateAppearance& pa = appearances.back();
        ScoutPitch p;
        p.n = q.value(10).toInt();
        p.pitcher = std_text(q.value(11));
        p.hand = q.value(12).toInt();
        p.rec = {q.value(13).toInt(), q.value(14).toInt(), q.value(15).toInt(),
                 q.value(16).toInt(), q.value(17).toInt(), q.value(18).toInt()};
        p.strikes_before = q.value(19).toInt();
        p.balls_before = q.value(20).toInt();
        p.count_code = q.value(21).toInt();
        const QString side = q.value(22).toString();
        p.bats = side.isEmpty() ? 0 : static_cast<char>(side.at(0).toLatin1());
        if (!q.value(23).isNull() && !q.value(24).isNull())
            p.spot = {q.value(23).toInt(), q.value(24).toInt(), true};
        if (pa.pitches.empty())
            pa.inning = q.value(25).toInt();
        pa.pitches.push_back(std::move(p));
    }
    return appearances;
}

std::unique_ptr<Library> open_command_line_library(const QString& db, bool existing) {
    QString why;
    const std::optional<LibraryPlace> place = db.isNull() ? configured_place() : parse_place(db, &why);
    if (!place)
        throw LibraryError(why);
    if (existing && place->kind == LibraryPlace::Kind::sqlite && !QFileInfo(place->path).isFile())
        throw LibraryError(QStringLiteral("比賽庫不存在：") + place->path);
    if (existing) // a question: nothing is changed or left beside the file
        return std::make_unique<Library>(*place, Library::ReadOnly{});
    return std::make_unique<Library>(*place);
}

} // namespace pitch
