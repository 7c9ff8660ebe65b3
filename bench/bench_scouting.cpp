// SPDX-License-Identifier: GPL-3.0-or-later
// Scouting over a season library of full games (999 pitches each; twelve opponents, each batter up about
// four times a game): the window 對手分析 filled for one batter (his plate appearances, results, zone map),
// against the library's own question of one pitcher's season pitches in the same run; and the booklet of nine
// batters as a PDF, against the summary PDF of one full game.
// Usage: bench_scouting [games] [rounds]   (default 1000 and 5; a SQLite file in a temporary folder)
#include "bench/full_game.h"
#include "export/game_summary.h"
#include "export/scouting_pdf.h"
#include "library/library.h"
#include "season/Unit_scouting.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace pitch;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Game g: the full game against one of twelve opponents, dated two games a day, its plate appearances
// going round a lineup of nine named batters.
void make_game(int g, PitchLog& log) {
    log = bench::game();
    char date[32];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 3 + g / 2 / 28, 1 + g / 2 % 28);
    log.info = {date, "我隊", "對手" + std::to_string(g % 12), "球場", "U18", ""};
    for (int i = 0; i < log.pitch_n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The full game holds about eight games' plate appearances: a new lineup every 36, so that a batter
        // comes up about four times a game, as in a real one.
        const int slot = (log.pitch_batter[k] - 1) % 9 + 1, lineup = (log.pitch_batter[k] - 1) / 36 % 8;
        log.pitch_slot[k] = slot;
        log.pitch_bat[k] = {std::to_string(lineup * 10 + slot), "打者" + std::to_string(lineup * 10 + slot),
                            slot % 3 ? 'R' : 'L'};
        if (log.pitch_rec[k].bf > 1)
            log.pitch_spot[k] = {slot * 10 - 50, 150 + slot * 10, true};
    }
}

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median CPU time of the rounds (on a machine shared with other work the steadier figure); the
// median wall-clock time is printed beside it.
template <typename F> double median_ms(int rounds, F&& f, const char* what) {
    std::vector<double> cpu, wall;
    for (int r = 0; r < rounds; ++r) {
        const Clock::time_point t0 = Clock::now();
        const double c0 = cpu_ms();
        f();
        cpu.push_back(cpu_ms() - c0);
        wall.push_back(ms_since(t0));
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    std::printf("  %s: %.1f ms CPU, %.1f ms wall\n", what, cpu[cpu.size() / 2], wall[wall.size() / 2]);
    return cpu[cpu.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    Library library(
        LibraryPlace{LibraryPlace::Kind::sqlite, dir.filePath("library.sqlite"), {}, {}, {}, 5432});
    {
        PitchLog log;
        const Clock::time_point t0 = Clock::now();
        library.replace_all([&] {
            for (int g = 0; g < games; ++g) {
                make_game(g, log);
                char id[40];
                std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", g);
                library.store(id, log, {});
            }
        });
        std::printf("library of %d games stored in %.0f ms\n", games, ms_since(t0));
    }

    TForm_scouting form(ScoutingSources{
        .opponents = [&] { return library.opponents(); },
        .appearances = [&](const std::string& opponent, const Batter* who,
                           bool pitches) { return library.plate_appearances(opponent, who, pitches); }});
    form.show();
    auto* batters = form.findChild<QListWidget*>(QStringLiteral("ListBox_batters"));
    const std::string pitcher = library.pitchers().front();
    int row = 0;
    const double window = median_ms(
        rounds,
        [&] {
            row = (row + 1) % batters->count();
            batters->setCurrentRow(row);
        },
        "scouting window");
    const double anchor = median_ms(
        rounds, [&] { (void)library.season_pitches(pitcher, {}); }, "season pitches");
    std::printf(
        "scouting window, one batter (%zu plate appearances): %.1f ms CPU; one pitcher's season pitches: "
        "%.1f ms CPU; ratio %.2f\n",
        library.plate_appearances("對手0", &library.plate_appearances("對手0", nullptr, false).front().who)
            .size(),
        window, anchor, window / anchor);

    const std::vector<PlateAppearance> all = library.plate_appearances("對手0", nullptr, false);
    // The last game's first lineup: nine batters.
    std::vector<OpponentBatter> lineup = last_game_lineup(all);
    lineup.resize(std::min<std::size_t>(lineup.size(), 9));
    const double booklet = median_ms(
        rounds,
        [&] {
            std::vector<ScoutingPage> pages;
            for (const OpponentBatter& b : lineup) {
                const Batter who{b.number, b.name, 0};
                pages.push_back({"對手0", b, library.plate_appearances("對手0", &who, true)});
            }
            write_scouting_pdf(dir.filePath("booklet.pdf").toStdString(), pages);
        },
        "booklet");
    const double summary = median_ms(
        rounds, [&] { write_summary_pdf(dir.filePath("summary.pdf").toStdString(), bench::game()); },
        "summary");
    std::printf(
        "booklet of %zu batters as PDF: %.0f ms CPU; one game's summary PDF: %.0f ms CPU; ratio %.2f\n",
        lineup.size(), booklet, summary, booklet / summary);
    return 0;
}
