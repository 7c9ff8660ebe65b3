// SPDX-License-Identifier: GPL-3.0-or-later
// The season library on both back ends, a SQLite file and a real PostgreSQL server (started by the test
// script; its address in PITCH_TEST_PG_URL, or in the file PITCH_TEST_PG_URL_FILE names): games stored
// and replaced under their identity, imports of good and bad files, the questions the figures ask, two
// writers at once, and the command line's --import.
#include "entry/actions.h"
#include "entry/game_files.h"
#include "entry/game_format.h"
#include "library/import.h"
#include "library/library.h"
#include "season/scouting.h"
#include "season/season_totals.h"
#include "season/workload.h"
#include "support/scouting_games.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace pitch;
using namespace pitch::testing;

namespace {

// The server's address when the test script started one; empty when the program runs by hand.
QString server_url() {
    if (const QByteArray url = qgetenv("PITCH_TEST_PG_URL"); !url.isEmpty())
        return QString::fromUtf8(url).trimmed();
    const QByteArray file = qgetenv("PITCH_TEST_PG_URL_FILE");
    if (file.isEmpty())
        return {};
    QFile f(QString::fromLocal8Bit(file));
    // The script said a server would be there: a missing address is a failure, not a reason to skip.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed()
                                       : QStringLiteral("postgresql://missing@127.0.0.1:1/no-address-file");
}

bool server_expected() {
    return !qEnvironmentVariableIsEmpty("PITCH_TEST_PG_URL") ||
           !qEnvironmentVariableIsEmpty("PITCH_TEST_PG_URL_FILE");
}

// Every table of the library dropped, so that each case starts from an empty server database.
void empty_server(const LibraryPlace& place) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("test_reset"));
        db.setHostName(place.host);
        db.setPort(place.port);
        db.setDatabaseName(place.database);
        db.setUserName(place.user);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY(q.exec("SET client_min_messages = warning"));
        QVERIFY2(
            q.exec("DROP TABLE IF EXISTS pitches, pitcher_games, games, roster, appearances, schema_version"),
            qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test_reset"));
}

// A place of the back end named by the data row, empty: a new SQLite file in `dir`, or the server.
LibraryPlace empty_place(const QString& backend, const QTemporaryDir& dir) {
    if (backend == "sqlite") {
        LibraryPlace place;
        place.path = dir.filePath("library.sqlite");
        return place;
    }
    const QString url = server_url();
    if (url.isEmpty())
        return {};
    const std::optional<LibraryPlace> place = parse_place(url);
    if (!place)
        qFatal("PITCH_TEST_PG_URL is not a postgresql:// address");
    empty_server(*place);
    return *place;
}

void add_backends() {
    QTest::addColumn<QString>("backend");
}

// Skips the server's rows when no server was meant to be there; fails when it was.
#define OPEN_BACKEND(place, backend, dir)                                                                    \
    const LibraryPlace place = empty_place(backend, dir);                                                    \
    if (QTest::currentTestFailed())                                                                          \
        return;                                                                                              \
    if (backend == "postgresql" && !server_expected())                                                       \
        QSKIP("no PostgreSQL server: run through CTest or scripts/test.sh");

const char* const kBackends[] = {"sqlite", "postgresql"};

// One row per back end, for a test that has no other data.
void backend_rows() {
    add_backends();
    for (const char* b : kBackends)
        QTest::newRow(b) << b;
}

// A pitcher's strikeouts of three called strikes each, then the next batter.
Actions strikeouts(const std::string& pitcher, int batters) {
    const Action strike = pitch_of(P(1, 5, 1, 1), pitcher);
    return times(batters, Actions{strike, strike, strike, kNext});
}

struct Appearance {
    std::string pitcher;
    int batters;
};

// A game's actions: its details, then each pitcher's strikeouts, a change of pitcher between them.
Actions game_of(const std::string& date, const std::string& opponent, const std::string& level,
                const std::vector<Appearance>& pitchers) {
    Actions a{game_info_action({date, "我隊", opponent, "球場", level, ""})};
    for (std::size_t i = 0; i < pitchers.size(); ++i) {
        if (i > 0)
            a.push_back(kChange);
        a = a + strikeouts(pitchers[i].pitcher, pitchers[i].batters);
    }
    return a;
}

std::string text_of(const Actions& actions, const std::string& id = {}) {
    Played p(actions);
    return game_text(p.game.actions(), {}, p.log.get(), id);
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file");
    return path;
}

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void store(Library& l, const std::string& id, const Actions& actions, const QString& source = {}) {
    Played p(actions);
    l.store(id, *p.log, source);
}

const std::string kId1 = "0b5c2a4e-1111-4a2b-8c3d-000000000001";
const std::string kId2 = "0b5c2a4e-2222-4a2b-8c3d-000000000002";

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT
  private slots:
    void parsePlace_data();
    void parsePlace();
    void importFiles_data();
    void importFiles();
    void storeAgainReplaces_data();
    void storeAgainReplaces();
    void questions_data();
    void questions();
    void daysThatCount_data();
    void daysThatCount();
    void twoWritersAtOnce_data();
    void twoWritersAtOnce();
    void newerLibraryRefused_data();
    void newerLibraryRefused();
    void notADatabase_data();
    void notADatabase();
    void unreachableServer();
    void refusedGameGoesOn_data();
    void refusedGameGoesOn();
    void diskFillsMidImport();
    void serverStopsMidImport();
    void serverGetsValuesApart();
    void commandLine_data();
    void commandLine();
    void workloadCommandLine_data();
    void workloadCommandLine();
    void readOnlyQuestion_data();
    void readOnlyQuestion();
    void refusedCommandLines_data();
    void refusedCommandLines();
    void importRosterCommandLine();
    void importRosterRefusesWhatIsNotUtf8_data();
    void importRosterRefusesWhatIsNotUtf8();
    void opponentBatterOverThreeGames_data();
    void opponentBatterOverThreeGames();
};

void TestLibrary::parsePlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("described"); // empty: refused
    QTest::newRow("file") << "/tmp/a b/library.sqlite" << false << "/tmp/a b/library.sqlite";
    QTest::newRow("relative file") << "games.sqlite" << false << "games.sqlite";
    QTest::newRow("server") << "postgresql://coach@db.local:6543/club" << true
                            << "postgresql://coach@db.local:6543/club";
    QTest::newRow("default port") << "postgresql://coach@db.local/club" << true
                                  << "postgresql://coach@db.local:5432/club";
    QTest::newRow("no database") << "postgresql://coach@db.local:6543/" << true << "";
    QTest::newRow("no host") << "postgresql:///club" << true << "";
    QTest::newRow("password in the address") << "postgresql://coach:secret@db.local/club" << true << "";
    QTest::newRow("bad port") << "postgresql://coach@db.local:port/club" << true << "";
    QTest::newRow("another scheme") << "mysql://coach@db.local/club" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestLibrary::parsePlace() {
    QFETCH(QString, text);
    QFETCH(bool, server);
    QFETCH(QString, described);
    QString why;
    const std::optional<LibraryPlace> place = parse_place(text, &why);
    QCOMPARE(place.has_value(), !described.isEmpty());
    if (!place) {
        QVERIFY(why.contains(text)); // the message names what was given
        return;
    }
    QCOMPARE(place->kind == LibraryPlace::Kind::postgresql, server);
    QCOMPARE(place->describe(), described);
}

// Each row imports its files in order into an empty library; a refused file stores nothing of itself,
// the others go in, and no file is changed by being read.
void TestLibrary::importFiles_data() {
    add_backends();
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QList<bool>>("taken");
    QTest::addColumn<QString>("refusal"); // what the first refusal says
    QTest::addColumn<int>("games");

    const Actions game1 = game_of("2026-04-01", "虎隊", "U12", {{"王", 3}, {"李", 2}});
    const Actions game2 = game_of("2026-04-02", "獅隊", "U12", {{"王", 1}});
    const QByteArray one = QByteArray::fromStdString(text_of(game1, kId1));
    const QByteArray other = QByteArray::fromStdString(text_of(game2, kId2));
    const QByteArray no_id = QByteArray::fromStdString(text_of(game2));
    for (const char* b : kBackends) {
        const auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(QString("%1: %2").arg(b, name)));
        };
        *row("two games") << b << QList<QByteArray>{one, other} << QList<bool>{true, true} << "" << 2;
        *row("same id twice") << b << QList<QByteArray>{one, one} << QList<bool>{true, true} << "" << 1;
        *row("no id, twice") << b << QList<QByteArray>{no_id, no_id} << QList<bool>{true, true} << "" << 1;
        *row("torn") << b << QList<QByteArray>{one.chopped(7), other} << QList<bool>{false, true}
                     << "最後一行不完整" << 1;
        *row("not a game file") << b << QList<QByteArray>{"hello\n", other} << QList<bool>{false, true}
                                << "第 1 行" << 1;
        *row("newer version") << b << QList<QByteArray>{"{\"format\":\"pitchgame\",\"version\":4}\n"}
                              << QList<bool>{false} << "版本 4" << 0;
        *row("bad line in the middle")
            << b
            << QList<QByteArray>{one.left(one.indexOf('\n', 60) + 1) + "{\"do\":\"jump\"}\n" +
                                 one.mid(one.indexOf('\n', 60) + 1)}
            << QList<bool>{false} << "無法解讀" << 0;
        *row("header alone") << b << QList<QByteArray>{QByteArray::fromStdString(format_header(kId1) + "\n")}
                             << QList<bool>{false} << "沒有任何動作" << 0;
    }
}

void TestLibrary::importFiles() {
    QFETCH(QString, backend);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QList<bool>, taken);
    QFETCH(QString, refusal);
    QFETCH(int, games);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    Library library(place);
    QString first_refusal;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = write(dir, QString("game%1.pitchgame").arg(i), files[i]);
        const ImportOutcome outcome = import_file(library, path);
        QCOMPARE(outcome.ok(), taken[i]);
        if (!outcome.ok() && first_refusal.isEmpty())
            first_refusal = outcome.refused;
        QCOMPARE(bytes_of(path), files[i]);
    }
    QVERIFY2(first_refusal.contains(refusal), qPrintable(first_refusal));
    QCOMPARE(library.game_count(), games);
}

// Saving a game again, or importing it again after more was entered, replaces what was stored.
void TestLibrary::storeAgainReplaces_data() {
    backend_rows();
}

void TestLibrary::storeAgainReplaces() {
    QFETCH(QString, backend);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    Library library(place);
    store(library, kId1, game_of("2026-05-01", "虎隊", "U12", {{"王", 4}}), "/a.pitchgame");
    store(library, kId1, game_of("2026-05-02", "熊隊", "U15", {{"王", 2}, {"陳", 1}}), "/b.pitchgame");
    QCOMPARE(library.game_count(), 1);
    QCOMPARE(library.source_of(kId1), QString("/b.pitchgame"));
    QCOMPARE(library.opponents(), std::vector<std::string>{"熊隊"});
    QCOMPARE(library.pitchers(), (std::vector<std::string>{"王", "陳"}));
    QCOMPARE(library.season_pitches("王", {}).size(), std::size_t{6});
    QCOMPARE(library.pitcher_days("2026-12-31"),
             (std::vector<PitcherDay>{{"王", "2026-05-02", "U15", 6}, {"陳", "2026-05-02", "U15", 3}}));
}

// The questions of the workload and season figures, over a few games on both back ends.
void TestLibrary::questions_data() {
    backend_rows();
}

void TestLibrary::questions() {
    QFETCH(QString, backend);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    Library library(place);
    // Two games on one day (the second at another level), one the day after, one without a date.
    store(library, kId1, game_of("2026-06-01", "虎隊", "U12", {{"王", 2}, {"李", 1}}));
    store(library, kId2, game_of("2026-06-01", "獅隊", "U15", {{"王", 1}}));
    store(library, "0b5c2a4e-3333-4a2b-8c3d-000000000003", game_of("2026-06-02", "虎隊", "U12", {{"李", 3}}));
    store(library, "0b5c2a4e-4444-4a2b-8c3d-000000000004", game_of("", "熊隊", "U12", {{"王", 5}}));

    QCOMPARE(library.pitcher_days("2026-06-02"),
             (std::vector<PitcherDay>{{"李", "2026-06-01", "U12", 3},
                                      {"李", "2026-06-02", "U12", 9},
                                      {"王", "2026-06-01", "U15", 9, 2, 6}}));
    // The game under way left out: 王's day holds one game.
    QCOMPARE(library.pitcher_days("2026-06-01", {}, kId1),
             (std::vector<PitcherDay>{{"王", "2026-06-01", "U15", 3}}));
    // The undated game is listed apart, with its pitchers.
    QCOMPARE(library.undated_games(), (std::vector<UndatedGame>{{"", "熊隊", {{"王", 15}}}}));
    // A pitcher on the roster brings his birth date to his days; a player is changed by name.
    bool added = false;
    QCOMPARE(library.put_player({"李", "7", "R", "2014-06-02", false}, {}, &added), std::string());
    QVERIFY(added);
    QCOMPARE(library.put_player({"李", "17", "L", "2014-06-02", false}, {}, &added), std::string());
    QVERIFY(!added);
    QCOMPARE(library.pitcher_days("2026-06-01").front(),
             (PitcherDay{"李", "2026-06-01", "U12", 3, 1, 0, "2014-06-02"}));
    QCOMPARE(library.put_player({"陳", "", "", "", false}, {}), std::string());
    QVERIFY(!library.put_player({"陳", "", "", "", false}, "李").empty()); // a name taken
    QVERIFY(!library.put_player({"甲", "", "X", "", false}).empty());      // a hand neither R nor L
    QCOMPARE(library.put_player({"李大", "17", "L", "2014-06-02", true}, "李"), std::string());
    QCOMPARE(library.roster(),
             (std::vector<RosterPlayer>{{"李大", "17", "L", "2014-06-02", true}, {"陳", "", "", "", false}}));
    QCOMPARE(library.pitcher_days("2026-06-01"),
             (std::vector<PitcherDay>{{"李", "2026-06-01", "U12", 3}, {"王", "2026-06-01", "U15", 9, 2, 6}}));
    QCOMPARE(library.pitcher_days("2026-06-02", "2026-06-02"),
             (std::vector<PitcherDay>{{"李", "2026-06-02", "U12", 9}}));
    QCOMPARE(library.pitchers(), (std::vector<std::string>{"李", "王"}));
    QCOMPARE(library.opponents(), (std::vector<std::string>{"熊隊", "獅隊", "虎隊"}));

    // Each pitch with its game, its count before it and its codes, in the games' order.
    const std::vector<SeasonPitch> wang = library.season_pitches("王", {});
    QCOMPARE(wang.size(), std::size_t{6 + 3 + 15});
    QCOMPARE(wang.front().date, std::string()); // the game without a date sorts first
    const SeasonPitch& third = wang[15 + 2];    // his third pitch of 2026-06-01's first game
    QCOMPARE(third.game_id, kId1);
    QCOMPARE(third.date, std::string("2026-06-01"));
    QCOMPARE(third.hand, 2);
    QCOMPARE(third.batter, 1);
    QCOMPARE(third.strikes_before, 2);
    QCOMPARE(third.balls_before, 0);
    QCOMPARE(third.rec, (PitchRecord{1, 5, 1, 1, 1, 1}));

    // His line by game and in all from the rows: each strikeout an out, the last pitch of a game too
    // (nothing follows it), and the outs of an inning ended between his pitches.
    const std::vector<SeasonTotals> totals = season_totals(wang);
    QCOMPARE(totals.size(), std::size_t{1});
    QCOMPARE(innings_text(totals[0].line.outs), std::string("2.2"));
    QCOMPARE(totals[0].line.strikeouts_looking, 8);
    QCOMPARE(totals[0].line.batters, 8);
    std::vector<int> outs;
    for (const GameLine& g : totals[0].game_lines)
        outs.push_back(g.line.outs);
    QCOMPARE(outs, (std::vector<int>{5, 2, 1}));
    QCOMPARE(season_totals(library.season_pitches("李", {}))[0].line.outs, 1 + 3);

    struct Case {
        std::string pitcher;
        SeasonFilter filter;
        std::size_t pitches;
    };
    for (const Case& c : {Case{"王", {"2026-06-01", "2026-06-01", ""}, 9}, Case{"王", {"", "", "獅隊"}, 3},
                          Case{"李", {"2026-06-02", "", "虎隊"}, 9}, Case{"", {"", "", "虎隊"}, 6 + 3 + 9},
                          Case{"", {}, 6 + 3 + 3 + 9 + 15}, Case{"無名", {}, 0}}) {
        const std::vector<SeasonPitch> got = library.season_pitches(c.pitcher, c.filter);
        QCOMPARE(got.size(), c.pitches);
        for (const SeasonPitch& s : got)
            QVERIFY(c.pitcher.empty() || s.pitcher == c.pitcher);
    }

    // A pitch's speed goes in and comes back; one without stays unmeasured (NULL in the table).
    PitchInput fast = P(1, 5, 1, 1);
    fast.kmh = 141;
    store(library, "0b5c2a4e-5555-4a2b-8c3d-000000000005",
          Actions{pitch_of(fast, "速"), pitch_of(P(1, 5, 1, 1), "速")});
    const std::vector<SeasonPitch> timed = library.season_pitches("速", {});
    QCOMPARE(timed.size(), std::size_t{2});
    QCOMPARE(timed[0].kmh, 141);
    QCOMPARE(timed[1].kmh, 0);
    QCOMPARE(season_totals(timed)[0].speeds[0].top, 141);
}

// Two scorers storing games into one library at once, each through a connection of its own: every game
// of both is there, whole.
// The workload from the days that can still count is the workload from every day, while a day long
// before a pitcher's last one is never read.
void TestLibrary::daysThatCount_data() {
    backend_rows();
}

void TestLibrary::daysThatCount() {
    QFETCH(QString, backend);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    Library library(place);
    int n = 0;
    const auto game = [&](const std::string& date, const std::vector<Appearance>& pitchers) {
        char id[40];
        std::snprintf(id, sizeof id, "0b5c2a4e-5555-4a2b-8c3d-%012d", ++n);
        store(library, id, game_of(date, "虎隊", "U18", pitchers));
        return std::string(id);
    };
    // 王: a day in March far before his others, a heavy day, then a light one that asks less rest.
    game("2026-03-01", {{"王", 30}});
    game("2026-05-01", {{"王", 30}});
    game("2026-05-03", {{"王", 1}});
    // 李: fifteen days in a row, longer than the days that count; 陳 in two games on his last day.
    for (int d = 1; d <= 15; ++d)
        game(QString("2026-06-%1").arg(d, 2, 10, QChar('0')).toStdString(), {{"李", 1}});
    game("2026-06-14", {{"陳", 5}});
    const std::string under_way = game("2026-06-14", {{"陳", 2}});
    RestSettings settings;
    settings.levels = {{"U18", "pitchsmart-17-18"}};
    const RulesChoice choice(settings);
    const int back = choice.days_that_count();
    QVERIFY(back < 60); // so that 王's March day lies beyond it

    for (const std::string date : {"2026-05-02", "2026-05-04", "2026-06-14", "2026-06-16", "2026-12-31"}) {
        for (const std::string& except : {std::string(), under_way}) {
            const std::vector<WorkloadRow> near =
                workload(library.pitcher_days_that_count(date, back, except), date, choice);
            const std::vector<WorkloadRow> all =
                workload(library.pitcher_days(date, {}, except), date, choice);
            QCOMPARE(workload_csv(near), workload_csv(all));
            QVERIFY2(near == all, date.c_str());
        }
    }
    const std::vector<PitcherDay> days = library.pitcher_days_that_count("2026-12-31", back);
    const auto of = [&](const std::string& pitcher) {
        return std::count_if(days.begin(), days.end(),
                             [&](const PitcherDay& d) { return d.pitcher == pitcher; });
    };
    QCOMPARE(of("王"), 2);  // not March
    QCOMPARE(of("李"), 15); // the whole run
    QCOMPARE(of("陳"), 1);
    QCOMPARE(workload(days, "2026-12-31", choice).front().consecutive_days, 15); // 李
}

void TestLibrary::twoWritersAtOnce_data() {
    backend_rows();
}

void TestLibrary::twoWritersAtOnce() {
    QFETCH(QString, backend);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    Library(place).game_count(); // the tables made before the writers start
    constexpr int kGames = 15;
    const Actions game = game_of("2026-07-01", "虎隊", "U12", {{"王", 10}});
    QStringList errors[2];
    const auto writer = [&](int w) {
        try {
            Library library(place);
            Played p(game);
            for (int i = 0; i < kGames; ++i)
                library.store(new_game_id(), *p.log, QString("writer %1").arg(w));
        } catch (const LibraryError& e) {
            errors[w] << e.text();
        }
    };
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    QCOMPARE(errors[0], QStringList());
    QCOMPARE(errors[1], QStringList());
    Library library(place);
    QCOMPARE(library.game_count(), 2 * kGames);
    QCOMPARE(library.season_pitches("王", {}).size(), std::size_t{2 * kGames * 30});
}

// A library made by a newer program is left alone.
void TestLibrary::newerLibraryRefused_data() {
    backend_rows();
}

void TestLibrary::newerLibraryRefused() {
    QFETCH(QString, backend);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    {
        Library library(place);
        store(library, kId1, game_of("2026-05-01", "虎隊", "U12", {{"王", 1}}));
    }
    {
        const QString name = backend == "sqlite" ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        QSqlDatabase db = QSqlDatabase::addDatabase(name, "newer");
        db.setDatabaseName(backend == "sqlite" ? place.path : place.database);
        db.setHostName(place.host);
        db.setPort(place.port);
        db.setUserName(place.user);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("INSERT INTO schema_version (version, applied) VALUES (99, 0)"));
    }
    QSqlDatabase::removeDatabase("newer");
    try {
        Library library(place);
        QFAIL("a library of version 99 was opened");
    } catch (const LibraryError& e) {
        QVERIFY2(e.text().contains("99"), qPrintable(e.text()));
        QVERIFY(!e.corrupt());
    }
}

// A file that is not a database, or whose pages are damaged: refused as corrupt, the file left as it was.
void TestLibrary::notADatabase_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("這不是資料庫\n").repeated(200);
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("damaged header") << header + QByteArray(4080, '\x7f');
}

void TestLibrary::notADatabase() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    LibraryPlace place;
    place.path = write(dir, "library.sqlite", bytes);
    try {
        Library library(place);
        library.game_count();
        QFAIL("a file that is not a database was opened");
    } catch (const LibraryError& e) {
        QVERIFY2(e.corrupt(), qPrintable(e.text()));
    }
    QCOMPARE(bytes_of(place.path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"library.sqlite"});
}

void TestLibrary::unreachableServer() {
    // Port 1 on this machine: nothing listens there.
    try {
        Library library(*parse_place("postgresql://pitch@127.0.0.1:1/club"));
        QFAIL("a library on a server out of reach was opened");
    } catch (const LibraryError& e) {
        QVERIFY2(e.text().contains("無法連上比賽庫 postgresql://pitch@127.0.0.1:1/club"),
                 qPrintable(e.text()));
        QVERIFY(!e.corrupt());
    }
}

// Runs statements on the library's database through a connection of the test's own.
void exec_on(const LibraryPlace& place, const QStringList& statements) {
    {
        const bool server = place.kind == LibraryPlace::Kind::postgresql;
        QSqlDatabase db = QSqlDatabase::addDatabase(server ? "QPSQL" : "QSQLITE", "test_exec");
        db.setDatabaseName(server ? place.database : place.path);
        db.setHostName(place.host);
        db.setPort(place.port);
        db.setUserName(place.user);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        for (const QString& sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase("test_exec");
}

// Files among others that fail: one that does not read (a NUL in its notes) and one whose game the library
// itself refuses (SQLite: a constraint; the server: a permission denied). Each is refused with its reason
// in Chinese and nothing of it is stored, and the files after it go in, in an import and in a rebuild
// (whose one transaction takes back only the game that failed).
void TestLibrary::refusedGameGoesOn_data() {
    add_backends();
    QTest::addColumn<bool>("rebuild");
    QTest::addColumn<QString>("refusal");
    for (const bool rebuild : {false, true}) {
        QTest::newRow(rebuild ? "sqlite, rebuild" : "sqlite, import")
            << "sqlite" << rebuild << "資料不符合比賽庫的限制";
        QTest::newRow(rebuild ? "postgresql, rebuild" : "postgresql, import")
            << "postgresql" << rebuild << "伺服器拒絕權限";
    }
}

void TestLibrary::refusedGameGoesOn() {
    QFETCH(QString, backend);
    QFETCH(bool, rebuild);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    Library library(place);
    if (backend == "sqlite")
        exec_on(place, {"CREATE TRIGGER refuse_bears BEFORE INSERT ON games WHEN NEW.opponent = '熊隊' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    else
        exec_on(place, {"CREATE OR REPLACE FUNCTION refuse_bears() RETURNS trigger LANGUAGE plpgsql AS $$ "
                        "BEGIN IF NEW.opponent = '熊隊' THEN RAISE EXCEPTION 'permission denied' USING "
                        "ERRCODE = '42501'; END IF; RETURN NEW; END $$",
                        "CREATE TRIGGER refuse_bears BEFORE INSERT ON games FOR EACH ROW EXECUTE FUNCTION "
                        "refuse_bears()"});
    if (QTest::currentTestFailed())
        return;
    QString nul = QString::fromStdString(text_of(game_of("2026-04-02", "獅隊", "U12", {{"李", 1}})));
    nul.replace("\"notes\":\"\"", "\"notes\":\"a\\u0000b\"");
    const QStringList files{
        write(dir, "1.pitchgame",
              QByteArray::fromStdString(text_of(game_of("2026-04-01", "虎隊", "U12", {{"王", 1}})))),
        write(dir, "2.pitchgame", nul.toUtf8()),
        write(dir, "3.pitchgame",
              QByteArray::fromStdString(text_of(game_of("2026-04-03", "熊隊", "U12", {{"王", 1}})))),
        write(dir, "4.pitchgame",
              QByteArray::fromStdString(text_of(game_of("2026-04-04", "鷹隊", "U12", {{"李", 1}})))),
    };
    QList<ImportOutcome> outcomes;
    const auto import = [&] { import_files(library, files, [&](const ImportOutcome& o) { outcomes << o; }); };
    if (rebuild)
        library.replace_all(import);
    else
        import();
    QCOMPARE(outcomes.size(), 4);
    QVERIFY(outcomes[0].ok() && outcomes[3].ok());
    QVERIFY2(outcomes[1].refused.contains("NUL"), qPrintable(outcomes[1].refused));
    QVERIFY2(outcomes[2].refused.contains(refusal), qPrintable(outcomes[2].refused));
    for (const QChar c : outcomes[2].refused)
        QVERIFY2(!(c.isLetter() && c.unicode() < 0x80), qPrintable(outcomes[2].refused));
    QCOMPARE(library.game_count(), 2);
    QCOMPARE(library.opponents(), (std::vector<std::string>{"虎隊", "鷹隊"}));
}

// The library's disk fills in the middle of an import (a 1 MiB disk): the file being stored is refused
// with the reason, every file after it is named as not imported, and the import stops there, the games
// stored before it kept.
void TestLibrary::diskFillsMidImport() {
    QTemporaryDir dir, files_dir;
    QVERIFY(QDir(dir.path()).mkdir("disk"));
    SmallDisk disk(dir.filePath("disk"), 1024);
    NEEDS_SMALL_DISK(disk);
    LibraryPlace place;
    place.path = dir.filePath("disk/library.sqlite");
    QStringList files;
    const Actions game = game_of("2026-04-01", "虎隊", "U12", {{"王", 80}, {"李", 80}});
    for (int i = 0; i < 60; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "0b5c2a4e-3333-4a2b-8c3d-%012d", i);
        files << write(files_dir, QString("game%1.pitchgame").arg(i, 2, 10, QChar('0')),
                       QByteArray::fromStdString(text_of(game, id)));
    }
    QList<ImportOutcome> outcomes;
    bool lost = false;
    {
        Library library(place);
        try {
            import_files(library, files, [&](const ImportOutcome& o) { outcomes << o; });
        } catch (const LibraryError& e) {
            lost = e.lost();
        }
    }
    QVERIFY(lost);
    QCOMPARE(outcomes.size(), files.size());
    qsizetype first_refused = 0;
    while (first_refused < outcomes.size() && outcomes[first_refused].ok())
        ++first_refused;
    QVERIFY(first_refused > 0 && first_refused < outcomes.size() - 1);
    QVERIFY2(outcomes[first_refused].refused.contains("磁碟已滿"),
             qPrintable(outcomes[first_refused].refused));
    for (qsizetype i = first_refused + 1; i < outcomes.size(); ++i)
        QCOMPARE(outcomes[i].refused, kNotImported);
    Library again(place);
    QCOMPARE(again.game_count(), int(first_refused));
}

// The server stops in the middle of an import (a server of this test's own, stopped at once after the
// third game): the file being stored is refused with a Chinese reason, every file after it is named as
// not imported, and the import stops there.
void TestLibrary::serverStopsMidImport() {
    if (!server_expected())
        QSKIP("no PostgreSQL server for the tests (the test script starts one)");
    const QString script = QString::fromLocal8Bit(qgetenv("PITCH_PG_SCRIPT"));
    QVERIFY(!script.isEmpty());
    QTemporaryDir state, files_dir;
    const auto server = [&](const char* action) {
        return QProcess::execute("bash", {script, action, state.filePath("pg")});
    };
    QCOMPARE(server("start"), 0);
    const auto stop_at_end = qScopeGuard([&] { server("stop"); });
    QFile url_file(state.filePath("pg/url"));
    QVERIFY(url_file.open(QIODevice::ReadOnly));
    const std::optional<LibraryPlace> place = parse_place(QString::fromUtf8(url_file.readAll()).trimmed());
    QVERIFY(place);
    QStringList files;
    const Actions game = game_of("2026-04-01", "虎隊", "U12", {{"王", 30}});
    for (int i = 0; i < 8; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "0b5c2a4e-4444-4a2b-8c3d-%012d", i);
        files << write(files_dir, QString("game%1.pitchgame").arg(i),
                       QByteArray::fromStdString(text_of(game, id)));
    }
    QList<ImportOutcome> outcomes;
    bool lost = false;
    {
        Library library(*place);
        try {
            import_files(library, files, [&](const ImportOutcome& o) {
                outcomes << o;
                if (outcomes.size() == 3)
                    QCOMPARE(server("stop"), 0);
            });
        } catch (const LibraryError& e) {
            lost = e.lost();
        }
    }
    QVERIFY(lost);
    QCOMPARE(outcomes.size(), files.size());
    for (qsizetype i = 0; i < 3; ++i)
        QVERIFY2(outcomes[i].ok(), qPrintable(outcomes[i].refused));
    QVERIFY2(outcomes[3].refused.startsWith("比賽庫") && outcomes[3].refused != kNotImported,
             qPrintable(outcomes[3].refused));
    for (qsizetype i = 4; i < outcomes.size(); ++i)
        QCOMPARE(outcomes[i].refused, kNotImported);
}

// The server gets every value apart from the statement: a trigger notes the text of the statement as the
// server received it (current_query()), which holds "$1", "$2" ... and none of the values, while the
// stored game holds them as written, quotes, backslashes and SQL-like text included.
void TestLibrary::serverGetsValuesApart() {
    QTemporaryDir dir;
    OPEN_BACKEND(place, QString("postgresql"), dir);
    Library library(place);
    exec_on(place, {"CREATE TABLE IF NOT EXISTS seen_statements (q TEXT)", "DELETE FROM seen_statements",
                    "CREATE OR REPLACE FUNCTION note_statement() RETURNS trigger LANGUAGE plpgsql AS $$ "
                    "BEGIN INSERT INTO seen_statements VALUES (current_query()); RETURN NEW; END $$",
                    "CREATE TRIGGER note_statement BEFORE INSERT ON games FOR EACH ROW EXECUTE FUNCTION "
                    "note_statement()"});
    if (QTest::currentTestFailed())
        return;
    const std::string opponent = "虎隊'); DROP TABLE games; -- \\ $1";
    store(library, kId1, game_of("2026-04-01", opponent, "U12", {{"王", 1}}));
    QCOMPARE(library.opponents(), std::vector<std::string>{opponent});
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "test_seen");
    db.setHostName(place.host);
    db.setPort(place.port);
    db.setDatabaseName(place.database);
    db.setUserName(place.user);
    QVERIFY(db.open());
    QStringList seen;
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT q FROM seen_statements"));
        while (q.next())
            seen << q.value(0).toString();
        QVERIFY(q.exec("DROP TABLE seen_statements"));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("test_seen");
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].startsWith("INSERT INTO games") && seen[0].contains("$10"), qPrintable(seen[0]));
    QVERIFY2(!seen[0].contains("虎隊") && !seen[0].contains("2026-04-01"), qPrintable(seen[0]));
}

// The program itself, without a window: `pitchchart [--db DB] --import PATH...`.
void TestLibrary::commandLine_data() {
    QTest::addColumn<QString>("db"); // "sqlite", "postgresql", or the --db text itself
    QTest::addColumn<bool>("with_bad");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("games");
    QTest::newRow("sqlite, all good") << "sqlite" << false << 0 << 2;
    QTest::newRow("sqlite, one torn") << "sqlite" << true << 1 << 2;
    QTest::newRow("postgresql, all good") << "postgresql" << false << 0 << 2;
    QTest::newRow("postgresql, one torn") << "postgresql" << true << 1 << 2;
    QTest::newRow("server out of reach") << "postgresql://pitch@127.0.0.1:1/club" << false << 1 << -1;
    QTest::newRow("address with a password") << "postgresql://pitch:pw@127.0.0.1/club" << false << 1 << -1;
    QTest::newRow("another scheme") << "mysql://pitch@127.0.0.1/club" << false << 1 << -1;
    QTest::newRow("an empty --db") << "" << false << 1 << -1;
}

void TestLibrary::commandLine() {
    QFETCH(QString, db);
    QFETCH(bool, with_bad);
    QFETCH(int, status);
    QFETCH(int, games);
    QTemporaryDir dir;
    LibraryPlace place;
    QString db_text = db;
    if (db == "sqlite" || db == "postgresql") {
        OPEN_BACKEND(opened, db, dir);
        place = opened;
        db_text = db == "sqlite" ? place.path : server_url();
    }
    // A folder of two games (one in a subfolder) and, for some rows, a torn file beside it.
    QDir(dir.path()).mkpath("games/april");
    write(dir, "games/one.pitchgame",
          QByteArray::fromStdString(text_of(game_of("2026-04-01", "虎隊", "U12", {{"王", 1}}), kId1)));
    write(dir, "games/april/two.pitchgame",
          QByteArray::fromStdString(text_of(game_of("2026-04-02", "獅隊", "U12", {{"李", 1}}))));
    QStringList paths{dir.filePath("games")};
    if (with_bad)
        paths << write(
            dir, "torn.pitchgame",
            QByteArray::fromStdString(text_of(game_of("2026-04-03", "熊隊", "U12", {{"王", 1}}))).chopped(3));

    QProcess program;
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")),
                  QStringList{"--db", db_text, "--import"} + paths);
    QVERIFY(program.waitForFinished(60000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), status);
    if (games < 0) {
        QVERIFY2(!err.isEmpty() && out.isEmpty(), qPrintable(out + err));
        QVERIFY(!QFileInfo::exists("mysql:")); // no folders named after an address
        return;
    }
    QVERIFY2(err.isEmpty(), qPrintable(err)); // nothing of Qt's or the server's own on standard error
    QStringList expected{"imported " + dir.filePath("games/april/two.pitchgame"),
                         "imported " + dir.filePath("games/one.pitchgame")};
    if (with_bad)
        expected << "refused " + dir.filePath("torn.pitchgame") + ": 第 6 行：最後一行不完整（寫入時中斷）";
    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), expected);
    Library library(place);
    QCOMPARE(library.game_count(), games);
}

// `pitchchart [--db DB] --workload --date D --rules NAME`: each pitcher's last day as of the date, his
// pitches that day over both of its games, his rest and the first day he may pitch again.
void TestLibrary::workloadCommandLine_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // the standard output, or for a refusal a part of the error
    const QString header =
        "pitcher,last_date,last_day_pitches,rest_days,eligible_on,pitches_7_days,consecutive_days,reason\r\n";
    const QString youth = header + "李,2026-04-01,15,0,2026-04-02,15,1,\r\n"
                                   "王,2026-04-01,42,2,2026-04-04,42,1,rest after 2026-04-01 (42)\r\n";
    const QStringList on_the_3rd{"--workload", "--date", "2026-04-03"};
    for (const char* b : kBackends)
        QTest::newRow(b) << b << on_the_3rd + QStringList{"--rules", "pitchsmart-11-12"} << 0 << youth;
    QTest::newRow("no rest by the table") << "sqlite" << on_the_3rd + QStringList{"--rules", "none"} << 0
                                          << header + "李,2026-04-01,15,0,2026-04-02,15,1,\r\n"
                                                      "王,2026-04-01,42,0,2026-04-02,42,1,\r\n";
    QTest::newRow("before every game")
        << "sqlite" << QStringList{"--workload", "--date", "2026-03-31", "--rules", "none"} << 0 << header;
    QTest::newRow("a date that is not one")
        << "sqlite" << QStringList{"--workload", "--date", "2026-02-30", "--rules", "none"} << 1
        << "2026-02-30";
    QTest::newRow("an unknown table")
        << "sqlite" << on_the_3rd + QStringList{"--rules", "pitchsmart-99"} << 1 << "pitchsmart-99";
    QTest::newRow("no date") << "sqlite" << QStringList{"--workload", "--rules", "none"} << 1 << "--date";
}

void TestLibrary::workloadCommandLine() {
    QFETCH(QString, backend);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    {
        Library library(place);
        const auto store = [&library](const std::string& id, const Actions& actions) {
            Played p(actions);
            library.store(id, *p.log, {});
        };
        store(kId1, game_of("2026-04-01", "虎隊", "U12", {{"王", 12}, {"李", 5}}));
        store(kId2, game_of("2026-04-01", "獅隊", "U12", {{"王", 2}}));
        library.store("0b5c2a4e-9999-4a2b-8c3d-000000000009",
                      *Played(game_of("", "熊隊", "U12", {{"陳", 1}})).log, "/games/undated.pitchgame");
    }
    QProcess program;
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")),
                  QStringList{"--db", backend == "sqlite" ? place.path : server_url()} + arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), status);
    if (status == 0) {
        QCOMPARE(printed, out);
        // The game without a date is on no day: said on the standard error with its file and pitchers.
        QVERIFY2(err.contains("無日期的比賽") && err.contains("/games/undated.pitchgame") &&
                     err.contains("陳 3"),
                 qPrintable(err));
    } else {
        QVERIFY2(printed.isEmpty() && err.contains(out), qPrintable(printed + err));
    }
}

// Options that cannot be answered are refused before anything is opened, and a question makes no
// library, folder or settings file.
// A question on a library in a folder that cannot be written answers and leaves the folder as it was:
// a library closed cleanly, one whose writer left its log with the log's index, and one with the log
// alone (its committed games are in the log only).
void TestLibrary::readOnlyQuestion_data() {
    QTest::addColumn<QStringList>("left"); // the files beside the library copied while it was open
    QTest::newRow("closed cleanly") << QStringList{};
    QTest::newRow("log and index left") << QStringList{"-wal", "-shm"};
    QTest::newRow("log left alone") << QStringList{"-wal"};
}

void TestLibrary::readOnlyQuestion() {
    QFETCH(QStringList, left);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("ro"));
    const QString ro = dir.filePath("ro"), path = dir.filePath("ro/library.sqlite");
    {
        LibraryPlace place;
        place.path = dir.filePath("library.sqlite");
        Library library(place);
        store(library, kId1, game_of("2026-04-01", "虎隊", "U12", {{"王", 12}}));
        for (const QString& suffix : left)
            QVERIFY(QFile::copy(place.path + suffix, path + suffix));
        if (!left.isEmpty())
            QVERIFY(QFile::copy(place.path, path));
    }
    if (left.isEmpty())
        QVERIFY(QFile::copy(dir.filePath("library.sqlite"), path));
    const QStringList before = QDir(ro).entryList(QDir::Files);
    for (const QString& f : before)
        QVERIFY(QFile::setPermissions(ro + '/' + f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QFile::Permissions open_folder = QFile::permissions(ro);
    QVERIFY(
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(ro, open_folder); });
    if (QFile probe(ro + "/probe"); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QSKIP("the folder's permissions are not enforced for this user (root): the check runs as an "
              "unprivileged user in tst_library_unprivileged");
    }
    QProcess program;
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")),
                  {"--db", path, "--workload", "--date", "2026-04-02", "--rules", "pitchsmart-11-12"});
    QVERIFY(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitCode() == 0, qPrintable(err));
    QVERIFY2(QString::fromUtf8(program.readAllStandardOutput()).contains("\r\n王,2026-04-01,36,"),
             qPrintable(err));
    QCOMPARE(QDir(ro).entryList(QDir::Files), before);
}

void TestLibrary::refusedCommandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("a library that does not exist")
        << QStringList{"--db", "@/none/library.sqlite", "--workload", "--date", "2026-04-03"}
        << "比賽庫不存在：@/none/library.sqlite";
    QTest::newRow("import and workload") << QStringList{"--import", "@", "--workload", "--date", "2026-04-03"}
                                         << "--import 與 --workload 不能一起使用";
    QTest::newRow("import and export")
        << QStringList{"--export", "csv", "--import", "@"} << "--export 與 --import 不能一起使用";
    QTest::newRow("scouting in a library that does not exist")
        << QStringList{"--db", "@/none/library.sqlite", "--export", "scouting", "虎隊", "@/out.csv"}
        << "比賽庫不存在：@/none/library.sqlite";
    QTest::newRow("scouting without its file")
        << QStringList{"--db", "@/library.sqlite", "--export", "scouting", "虎隊"} << "用法：";
    QTest::newRow("an unknown option") << QStringList{"--wrokload"} << "不認得的選項：wrokload";
    QTest::newRow("an unknown option among known ones")
        << QStringList{"--workload", "--date", "2026-04-03", "-x"} << "不認得的選項：x";
    // Qt's own options, with one dash and their values, are left for the application.
    QTest::newRow("an unknown option beside Qt's own")
        << QStringList{"-platform", "offscreen", "--wrokload", "-reverse"} << "不認得的選項：wrokload";
    QTest::newRow("the value of Qt's option is no path")
        << QStringList{"--import", "-style", "fusion"} << "--import 需要至少一個比賽檔或資料夾";
}

void TestLibrary::refusedCommandLines() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir dir;
    for (QString& a : arguments)
        a.replace("@", dir.path());
    error.replace("@", dir.path());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.remove("QT_LOGGING_RULES"); // Qt's own warnings would show
    program.setProcessEnvironment(env);
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(err.startsWith(error), qPrintable(err));
    QCOMPARE(err.count('\n'), 1); // one line, and no warning of Qt's
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// `pitchchart --db DB --import-roster FILE.csv`: each row added or updated by name, or refused with its
// line; exit 1 when any was refused.
void TestLibrary::importRosterCommandLine() {
    QTemporaryDir dir;
    const QString db = dir.filePath("library.sqlite");
    const QString csv = write(dir, "roster.csv",
                              "\xEF\xBB\xBFname,number,throws,birth_date\r\n"
                              "陳大同,7,R,2014-05-01\r\n"
                              "\"王, 小明\",12,l,\r\n"
                              "李,x,R,2014-05-01\r\n"
                              "林,3,R,2014-02-30\r\n"
                              "陳大同,8,R,2014-05-01\r\n");
    QProcess program;
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")), {"--db", db, "--import-roster", csv});
    QVERIFY(program.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], "added 陳大同");
    QCOMPARE(lines[1], "added 王, 小明");
    QVERIFY2(lines[2].startsWith("refused 4: 背號"), qPrintable(lines[2]));
    QVERIFY2(lines[3].startsWith("refused 5: 生日"), qPrintable(lines[3]));
    QCOMPARE(lines[4], "updated 陳大同");
    Library library(LibraryPlace{LibraryPlace::Kind::sqlite, db, {}, {}, {}, 5432});
    QCOMPARE(library.roster(), (std::vector<RosterPlayer>{{"王, 小明", "12", "L", "", false},
                                                          {"陳大同", "8", "R", "2014-05-01", false}}));
}

// A roster file that is not UTF-8 throughout is refused whole, before the library is opened.
void TestLibrary::importRosterRefusesWhatIsNotUtf8_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a Big5 name") << QByteArray("\xB3\xAF");
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("an overlong form") << QByteArray("\xC0\xAF");
    QTest::newRow("cut short at the end") << QByteArray("\xE9\x99");
}

void TestLibrary::importRosterRefusesWhatIsNotUtf8() {
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    const QString db = dir.filePath("library.sqlite");
    const QString csv = write(dir, "roster.csv", "name,number,throws,birth_date\r\n陳大同,7,R,\r\n" + name);
    QProcess program;
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")), {"--db", db, "--import-roster", csv});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), csv + " 不是 UTF-8 文字檔\n");
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QVERIFY(!QFileInfo::exists(db));
}

void TestLibrary::opponentBatterOverThreeGames_data() {
    backend_rows();
}

// An opponent's batter over three games (see scouting_games): his plate appearances in date order with
// their pitches, spots and endings, his results by type and count, the pitches he saw and his balls in
// play; then every plate appearance of the opponent through the command line.
void TestLibrary::opponentBatterOverThreeGames() {
    QFETCH(QString, backend);
    QTemporaryDir dir;
    OPEN_BACKEND(place, backend, dir);
    {
        Library library(place);
        for (const auto& [id, game] : scouting_games())
            library.store(id, *game->log, {});
        // Stored again, a game replaces its plate appearances.
        library.store(kId1, *scouting_games()[2].second->log, {});

        const std::vector<PlateAppearance> tigers = library.plate_appearances("虎隊", nullptr, false);
        QCOMPARE(tigers.size(), std::size_t{8});
        QVERIFY(tigers.front().pitches.empty());
        const std::vector<OpponentBatter> batters = opponent_batters(tigers);
        QCOMPARE(batters,
                 (std::vector<OpponentBatter>{{"1", "林", 1, 2}, {"7", "黃", 2, 2}, {"12", "陳", 3, 3}}));
        // The unnamed fourth batter of 04-08 is left out; each of the others came up once that day.
        QCOMPARE(last_game_lineup(tigers),
                 (std::vector<OpponentBatter>{{"1", "林", 1, 1}, {"7", "黃", 2, 1}, {"12", "陳", 3, 1}}));

        const std::vector<PlateAppearance> chen = library.plate_appearances("虎隊", &kChen);
        QCOMPARE(chen.size(), std::size_t{3});
        const std::vector<std::tuple<std::string, int, char, std::size_t, std::string>> seen{
            {"2026-03-25", 1, 'L', 1, "觸身球上壘"},
            {"2026-04-01", 3, 'R', 2, "外野安打"},
            {"2026-04-08", 3, 'R', 3, "三振"}};
        for (std::size_t k = 0; k < seen.size(); ++k) {
            const auto& [date, slot, bats, pitches, ending] = seen[k];
            QCOMPARE(chen[k].date, date);
            QCOMPARE(chen[k].slot, slot);
            QCOMPARE(chen[k].who.bats, bats);
            QCOMPARE(chen[k].pitches.size(), pitches);
            QCOMPARE(ending_of(chen[k]), ending);
        }
        QCOMPARE(chen[0].pitches[0].pitcher, std::string("李"));
        QCOMPARE(chen[1].pitches[1].spot, (FieldSpot{-30, 280, true}));
        QCOMPARE(chen[1].pitches[0].spot, FieldSpot{});
        QCOMPARE(chen[2].inning, 1);

        const BatterScouting s = scout_batter(chen);
        QCOMPARE(s.total, (ResultTally{.pitches = 6,
                                       .strikes = 4,
                                       .balls = 2,
                                       .swings = 4,
                                       .whiffs = 3,
                                       .fouls = 0,
                                       .in_play = 1,
                                       .hits = 1,
                                       .strikeouts = 1,
                                       .walks = 0}));
        QCOMPARE(s.by_type[2],
                 (ResultTally{.pitches = 3, .strikes = 3, .swings = 3, .whiffs = 3, .strikeouts = 1}));
        QCOMPARE(s.by_situation[first_pitch].pitches, 3);
        QCOMPARE(s.by_situation[ahead],
                 (ResultTally{.pitches = 2, .strikes = 2, .swings = 2, .whiffs = 2, .strikeouts = 1}));
        QCOMPARE(s.by_situation[behind].hits, 1);
        QCOMPARE(s.seen.locations, (std::array<int, 9>{1, 0, 3, 0, 1, 0, 1, 0, 0}));
        QCOMPARE(s.seen.vs_left.locations, (std::array<int, 9>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(s.in_play, (std::vector<BallInPlay>{{3, 3, status::outfield_hit, {-30, 280, true}}}));
        QCOMPARE(library.plate_appearances("獅隊", &kLin).size(), std::size_t{1}); // his namesake of 獅隊
    }

    // The same from the command line: every plate appearance of 虎隊, in date and game order.
    const QString out = dir.filePath("虎隊.csv");
    QProcess program;
    program.start(
        QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")),
        {"--db", backend == "sqlite" ? place.path : server_url(), "--export", "scouting", "虎隊", out});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(bytes_of(out)),
             QString("\xEF\xBB\xBF"
                     "date,opponent,slot,number,name,bats,pitcher,pitches,result,direction,trajectory,spot_x,"
                     "spot_y\r\n"
                     "2026-03-25,虎隊,1,12,陳,左打,李,1,觸身球上壘,無,無,,\r\n"
                     "2026-04-01,虎隊,1,1,林,右打,王,3,三振,無,無,,\r\n"
                     "2026-04-01,虎隊,2,7,黃,左打,王,4,四壞球保送,無,無,,\r\n"
                     "2026-04-01,虎隊,3,12,陳,右打,王,2,外野安打,中間,平飛,-30,280\r\n"
                     "2026-04-08,虎隊,1,1,林,右打,王,1,高飛球被接殺,左,高飛,,\r\n"
                     "2026-04-08,虎隊,2,7,黃,左打,王,1,封殺,右,滾地,,\r\n"
                     "2026-04-08,虎隊,3,12,陳,右打,王,3,三振,無,無,,\r\n"
                     "2026-04-08,虎隊,4,,,,王,1,打席中,無,無,,\r\n"));

    // An opponent the library does not know writes nothing.
    program.start(QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM")),
                  {"--db", backend == "sqlite" ? place.path : server_url(), "--export", "scouting", "熊隊",
                   dir.filePath("熊隊.csv")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(program.readAllStandardError()).contains("沒有對手「熊隊」"), "");
    QVERIFY(!QFile::exists(dir.filePath("熊隊.csv")));
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
