// SPDX-License-Identifier: GPL-3.0-or-later
// The season library over a season of full games (999 pitches each, 19 pitchers a game out of 200):
// storing 1,000 games (each in a transaction of its own, as saves and imports do) against a plain SQLite
// insert of the same rows into the same tables in one transaction, measured side by side in one run; then
// the workload question (every pitcher's days) and one pitcher's season pitches over those games.
// Usage: bench_library [games] [rounds]   (default 1000 and 3; SQLite files in a temporary folder; 0
// rounds: no storing compared, one library made for the questions)
//        bench_library import [games] [rounds]   (default 100 and 3): importing game files of the full game,
//        a transaction a game, against a plain insert of the same rows a transaction a game, by CPU time.
#include "bench/full_game.h"
#include "entry/game_files.h"
#include "library/import.h"
#include "library/library.h"
#include "season/workload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using namespace pitch;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPitcherPool = 200;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Game g of the season: the full game, its pitchers renamed from the pool and dated four games a day.
void make_game(int g, PitchLog& log) {
    log = bench::game();
    for (int p = 1; p <= log.pitcher_no; ++p)
        log.pitcher_name[static_cast<std::size_t>(p)] = "投手" + std::to_string((g * 19 + p) % kPitcherPool);
    char date[32];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 3 + g / 4 / 28, 1 + g / 4 % 28);
    log.info = {date, "我隊", "對手" + std::to_string(g % 12), "球場", "U18", ""};
}

std::string id_of(int g) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", g);
    return id;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The floor: the same rows into the same tables through SQLite's own interface, one transaction (or one
// a game), one prepared statement per table. `make` puts game g in the log.
double plain_insert(const std::string& path, int games, PitchLog& log,
                    const std::function<void(int, PitchLog&)>& make = make_game, bool per_game = false) {
    {
        Library made(
            LibraryPlace{LibraryPlace::Kind::sqlite, QString::fromStdString(path), {}, {}, {}, 5432});
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    const auto t0 = Clock::now();
    if (!per_game)
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *game = nullptr, *pitch = nullptr, *per = nullptr, *seen = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO games VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &game, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT INTO pitches VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                             &pitch, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "INSERT INTO pitcher_games VALUES (?,?,?,?,?,?)", -1, &per, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT INTO appearances VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &seen, nullptr),
          db);
    const auto text = [](sqlite3_stmt* s, int i, const std::string& t) {
        sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    for (int g = 0; g < games; ++g) {
        make(g, log);
        if (per_game)
            check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        const std::string id = id_of(g);
        text(game, 1, id);
        const std::string* info[] = {&log.info.date,  &log.info.team,  &log.info.opponent,
                                     &log.info.venue, &log.info.level, &log.info.notes};
        for (int i = 0; i < 6; ++i)
            text(game, 2 + i, *info[i]);
        text(game, 8, "");
        sqlite3_bind_int(game, 9, log.pitch_n);
        sqlite3_bind_int64(game, 10, g);
        check(sqlite3_step(game), db);
        sqlite3_reset(game);
        for (int i = 0; i < log.pitch_n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const auto p = static_cast<std::size_t>(log.pitch_pitcher[k]);
            const PitchRecord& r = log.pitch_rec[k];
            text(pitch, 1, id);
            sqlite3_bind_int(pitch, 2, i + 1);
            text(pitch, 3, log.pitcher_name[p]);
            const int ints[] = {log.pitcher_hand[p], log.pitch_batter[k], log.pitch_slot[k]};
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_int(pitch, 4 + c, ints[c]);
            text(pitch, 7, log.pitch_bat[k].bats ? std::string(1, log.pitch_bat[k].bats) : std::string());
            const int more[] = {log.pitch_strikes[k],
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
            for (int c = 0; c < 11; ++c)
                sqlite3_bind_int(pitch, 8 + c, more[c]);
            if (log.pitch_kmh[k] > 0)
                sqlite3_bind_int(pitch, 19, log.pitch_kmh[k]);
            else
                sqlite3_bind_null(pitch, 19);
            for (int c = 0; c < 2; ++c) // where a ball in play went, as the library stores it
                if (const FieldSpot& spot = log.pitch_spot[k]; spot.set)
                    sqlite3_bind_int(pitch, 20 + c, c == 0 ? spot.x : spot.y);
                else
                    sqlite3_bind_null(pitch, 20 + c);
            check(sqlite3_step(pitch), db);
            sqlite3_reset(pitch);
        }
        for (int p = 1; p <= log.pitcher_no; ++p) {
            const auto [first, last] = log.span_of(p);
            text(per, 1, id);
            text(per, 2, log.pitcher_name[static_cast<std::size_t>(p)]);
            text(per, 3, log.info.date);
            text(per, 4, log.info.level);
            sqlite3_bind_int64(per, 5, g);
            sqlite3_bind_int(per, 6, last - first + 1);
            check(sqlite3_step(per), db);
            sqlite3_reset(per);
        }
        // Each plate appearance: its pitches follow each other under one batter number.
        for (int first = 0, last = 0; first < log.pitch_n; first = ++last) {
            const auto at = [](int k) { return static_cast<std::size_t>(k); };
            while (last + 1 < log.pitch_n && log.pitch_batter[at(last + 1)] == log.pitch_batter[at(first)])
                ++last;
            const Batter& b = log.pitch_bat[at(first)];
            const char bats = log.pitch_bat[at(last)].bats;
            text(seen, 1, id);
            sqlite3_bind_int(seen, 2, log.pitch_batter[at(first)]);
            text(seen, 3, log.info.opponent);
            sqlite3_bind_int(seen, 4, log.pitch_slot[at(first)]);
            text(seen, 5, b.number);
            text(seen, 6, b.name);
            text(seen, 7, bats ? std::string(1, bats) : std::string());
            sqlite3_bind_int(seen, 8, first + 1);
            sqlite3_bind_int(seen, 9, last + 1);
            sqlite3_bind_int(seen, 10, last == log.pitch_n - 1 && !log.atbat_over ? 1 : 0);
            check(sqlite3_step(seen), db);
            sqlite3_reset(seen);
        }
        if (per_game)
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    if (!per_game)
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const double ms = ms_since(t0);
    sqlite3_finalize(game);
    sqlite3_finalize(pitch);
    sqlite3_finalize(per);
    sqlite3_finalize(seen);
    sqlite3_close(db);
    return ms;
}

std::int64_t file_size(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// The largest the write-ahead log grew to while storing, and the library's size at that moment.
struct WalPeak {
    std::int64_t wal = 0, library = 0;
    int over = 0; // the games after which the log was larger than the library
};

// The library's own store of each game, as a save or an import does it.
double library_store(const std::string& path, int games, PitchLog& log, WalPeak& peak) {
    Library library(LibraryPlace{LibraryPlace::Kind::sqlite, QString::fromStdString(path), {}, {}, {}, 5432});
    const auto t0 = Clock::now();
    for (int g = 0; g < games; ++g) {
        make_game(g, log);
        library.store(id_of(g), log, {});
        const std::int64_t wal = file_size(path + "-wal"), size = file_size(path);
        if (wal > peak.wal)
            peak = {wal, size, peak.over};
        peak.over += wal > size;
    }
    return ms_since(t0);
}

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock and CPU medians: on a machine shared with other work the CPU time is the steadier figure.
struct Times {
    double wall, cpu;
};
template <typename F> Times median_ms(int rounds, F&& f) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        const double c0 = cpu_ms();
        f();
        cpu.push_back(cpu_ms() - c0);
        wall.push_back(ms_since(t0));
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// The workload's statements alone, through SQLite's own interface on the same file: each pitcher's last
// day, then the days within his dates, every value read as its text. Returns the days read.
std::size_t plain_workload_sql(sqlite3* db, const std::string& date, int days_back) {
    sqlite3_stmt* last = nullptr;
    check(sqlite3_prepare_v2(db, last_days_sql().toUtf8().constData(), -1, &last, nullptr), db);
    sqlite3_bind_text(last, 1, date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(last, 2, "", 0, SQLITE_STATIC);
    std::vector<std::string> values;
    while (sqlite3_step(last) == SQLITE_ROW) {
        const std::string day = reinterpret_cast<const char*>(sqlite3_column_text(last, 1));
        values.push_back(reinterpret_cast<const char*>(sqlite3_column_text(last, 0)));
        values.push_back(date_after(day, -days_back - 1));
        values.push_back(day);
    }
    sqlite3_finalize(last);
    const int pitchers = static_cast<int>(values.size() / 3);
    sqlite3_stmt* within = nullptr;
    check(sqlite3_prepare_v2(db, days_within_sql(pitchers).toUtf8().constData(), -1, &within, nullptr), db);
    for (std::size_t k = 0; k < values.size(); ++k)
        sqlite3_bind_text(within, static_cast<int>(k + 1), values[k].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(within, static_cast<int>(values.size() + 1), "", 0, SQLITE_STATIC);
    std::vector<std::string> cells;
    while (sqlite3_step(within) == SQLITE_ROW)
        for (int c = 0; c < 5; ++c)
            cells.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(within, c)));
    sqlite3_finalize(within);
    return cells.size() / 5;
}

double quartile(std::vector<double> v, int q) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) * static_cast<std::size_t>(q) / 4];
}

} // namespace

namespace {

// An import of game files (reading each and storing its game, a transaction a game) against the plain
// insert of the same rows a transaction a game; named apart so that valgrind --tool=callgrind gives each
// one's instructions (see the README).
[[gnu::noinline]] double import_games(const std::string& path, const QStringList& files) {
    Library library(LibraryPlace{LibraryPlace::Kind::sqlite, QString::fromStdString(path), {}, {}, {}, 5432});
    const double c0 = cpu_ms();
    for (const QString& file : files)
        if (!import_file(library, file).ok())
            std::exit(1);
    return cpu_ms() - c0;
}

[[gnu::noinline]] double plain_games(const std::string& path, int games, PitchLog& log) {
    const double c0 = cpu_ms();
    plain_insert(
        path, games, log, [](int, PitchLog&) {}, true);
    return cpu_ms() - c0;
}

int import_bench(int games, int rounds) {
    QTemporaryDir dir;
    const std::vector<Action> actions = bench::full_game_actions();
    QStringList files;
    for (int g = 0; g < games; ++g) {
        files << dir.filePath(QStringLiteral("game%1.pitchgame").arg(g, 4, 10, QLatin1Char('0')));
        save_game_file(files.back().toStdString(), actions, nullptr, id_of(g));
    }
    auto log = std::make_unique<PitchLog>();
    *log = bench::game(); // the game every file holds
    std::vector<double> plain, imported;
    for (int round = 0; round < rounds; ++round) {
        const auto at = [&](const char* name) {
            return dir.filePath(QStringLiteral("%1%2.sqlite").arg(QLatin1String(name)).arg(round))
                .toStdString();
        };
        plain.push_back(plain_games(at("plain"), games, *log));
        imported.push_back(import_games(at("import"), files));
        std::printf("  round %d: plain insert %.0f ms CPU, import %.0f ms CPU (%.2f×)\n", round + 1,
                    plain.back(), imported.back(), imported.back() / plain.back());
    }
    std::sort(plain.begin(), plain.end());
    std::sort(imported.begin(), imported.end());
    const std::size_t mid = plain.size() / 2;
    std::printf("import %d game files: median %.1f ms CPU a game against a plain insert's %.1f ms: %.2f×\n",
                games, imported[mid] / games, plain[mid] / games, imported[mid] / plain[mid]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "import")
        return import_bench(argc > 2 ? std::max(1, std::atoi(argv[2])) : 100,
                            argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    auto log = std::make_unique<PitchLog>();
    std::printf("%d full games of %d pitches, 19 pitchers each out of %d\n", games, bench::game().pitch_n,
                kPitcherPool);

    // Interleaved, so that a busy machine slows both alike; making each game's log is in both.
    std::vector<double> plain, stored;
    // The library the questions ask: the first round's, or with 0 rounds one made here or kept from an
    // earlier run at PITCH_BENCH_LIBRARY.
    const QString asked = qEnvironmentVariableIsEmpty("PITCH_BENCH_LIBRARY")
                              ? dir.filePath(QStringLiteral("library0.sqlite"))
                              : qEnvironmentVariable("PITCH_BENCH_LIBRARY");
    if (rounds == 0 && !QFileInfo::exists(asked)) {
        WalPeak peak;
        library_store(asked.toStdString(), games, *log, peak);
    }
    for (int round = 0; round < rounds; ++round) {
        const std::string p = dir.filePath(QStringLiteral("plain%1.sqlite").arg(round)).toStdString();
        const std::string l = dir.filePath(QStringLiteral("library%1.sqlite").arg(round)).toStdString();
        plain.push_back(plain_insert(p, games, *log));
        WalPeak peak;
        stored.push_back(library_store(l, games, *log, peak));
        std::printf(
            "  round %d: plain insert, one transaction %.0f ms; library, a transaction a game %.0f ms "
            "(%.2f×); its write-ahead log at most %.1f MB (library then %.1f MB, %.1f MB at the end), larger "
            "than the library after %d games\n",
            round + 1, plain.back(), stored.back(), stored.back() / plain.back(), double(peak.wal) / 1e6,
            double(peak.library) / 1e6, double(file_size(l)) / 1e6, peak.over);
    }
    if (rounds > 0) {
        std::sort(plain.begin(), plain.end());
        std::sort(stored.begin(), stored.end());
        const std::size_t mid = plain.size() / 2;
        std::printf("store %d games: median %.0f ms against a plain insert's %.0f ms: %.2f×\n", games,
                    stored[mid], plain[mid], stored[mid] / plain[mid]);
    }

    Library library(LibraryPlace{LibraryPlace::Kind::sqlite,
                                 rounds == 0 ? asked : dir.filePath(QStringLiteral("library0.sqlite")),
                                 {},
                                 {},
                                 {},
                                 5432});
    std::size_t days = 0, pitches = 0;
    const auto say = [](const char* what, Times t, std::size_t n, const char* unit) {
        std::printf("%s: %.2f ms (CPU %.2f ms), %zu %s (median of 11)\n", what, t.wall, t.cpu, n, unit);
    };
    const Times workload = median_ms(11, [&] { days = library.pitcher_days("2026-12-31").size(); });
    say("every pitcher's days, the whole season", workload, days, "days");
    const Times recent =
        median_ms(11, [&] { days = library.pitcher_days("2026-05-10", "2026-05-04").size(); });
    say("every pitcher's days of one week", recent, days, "days");
    // A roster of 100 of the pitchers, with birth dates: each day then takes its table by the boy's age.
    for (int p = 0; p < 100; ++p)
        library.put_player({"投手" + std::to_string(p), std::to_string(p), "R",
                            "20" + std::to_string(10 + p % 8) + "-0" + std::to_string(1 + p % 9) + "-15",
                            false});
    RestSettings settings;
    settings.levels = {{"U18", "pitchsmart-17-18"}};
    const RulesChoice choice(settings);
    const Times rows = median_ms(
        11, [&] { days = pitch::workload(library.pitcher_days("2026-12-31"), "2026-12-31", choice).size(); });
    say("the workload over every day (query and rules), 100 roster pitchers among them", rows, days,
        "pitchers");
    // The workload as the window and --workload ask it, interleaved with its statements alone through
    // SQLite's own interface on the same file: CPU time of each, and their ratio in each round.
    sqlite3* reader = nullptr;
    check(sqlite3_open_v2(library.place().path.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
          reader);
    const int back = choice.days_that_count();
    std::vector<double> ours, anchor, ratio;
    std::size_t anchor_days = 0, near_days = 0;
    for (int round = 0; round < 31; ++round) {
        double c0 = cpu_ms();
        anchor_days = plain_workload_sql(reader, "2026-12-31", back);
        anchor.push_back(cpu_ms() - c0);
        c0 = cpu_ms();
        const std::vector<PitcherDay> near = library.pitcher_days_that_count("2026-12-31", back);
        days = pitch::workload(near, "2026-12-31", choice).size();
        ours.push_back(cpu_ms() - c0);
        near_days = near.size();
        ratio.push_back(ours.back() / anchor.back());
    }
    sqlite3_close(reader);
    std::printf("the workload, the days that count (%d days back; %zu pitchers, %zu days from %zu rows): "
                "CPU median %.2f ms (quartiles %.2f–%.2f); its SQL alone through SQLite's interface %.2f ms "
                "(%.2f–%.2f); ratio median %.2f× (%.2f–%.2f), 31 rounds interleaved\n",
                back, days, near_days, anchor_days, quartile(ours, 2), quartile(ours, 1), quartile(ours, 3),
                quartile(anchor, 2), quartile(anchor, 1), quartile(anchor, 3), quartile(ratio, 2),
                quartile(ratio, 1), quartile(ratio, 3));
    const Times season = median_ms(11, [&] { pitches = library.season_pitches("投手7", {}).size(); });
    say("one pitcher's season pitches", season, pitches, "pitches");
    return 0;
}
