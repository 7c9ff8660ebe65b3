// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the game as its actions: one action with and without the crash journal (a line
// appended and fdatasync'ed), undo on a full game (a replay of 998 pitches and more), writing, reading
// and saving a full game's text, and reading game files of 10,000 to 1,000,000 actions with undo lines.
#include "entry/game.h"
#include "entry/game_files.h"
#include "entry/game_format.h"
#include "log/codes.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pitch;

namespace {

// Outcomes the generated game cycles through; one the rules refuse (a double play with two outs)
// becomes a ball.
constexpr std::array<std::array<std::int32_t, 4>, 9> kOutcomes{{
    {gb_code::ball, status::no_swing, kNone, kNone},
    {gb_code::strike, status::no_swing, kNone, kNone},
    {gb_code::strike, status::foul, 2, 2},
    {gb_code::strike, status::swing_miss, kNone, kNone},
    {gb_code::intentional, status::no_swing, kNone, kNone},
    {gb_code::strike, status::fly_out, 3, 2},
    {gb_code::strike, status::outfield_hit, 4, 3},
    {gb_code::strike, status::force_out, 2, 4},
    {gb_code::strike, status::double_play, 2, 4},
}};
constexpr int kPitchesPerPitcher = 53; // 19 pitchers share the 999 pitches

// A full game as its actions: 999 pitches, 19 pitchers, every kind of action.
std::vector<Action> full_game() {
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    for (int j = 0; log->pitch_n < kMaxPitches; ++j) {
        if (log->pitch_n >= kPitchesPerPitcher * log->pitcher_no && log->pitcher_no < kMaxPitcherNo)
            game.apply(plain_action(ActionKind::change_pitcher));
        if (j % 97 == 0)
            game.apply(plain_action(ActionKind::runner_out));
        const auto& o = kOutcomes[static_cast<std::size_t>(j) % kOutcomes.size()];
        PitchInput in;
        in.ball = j % 11 + 1, in.pos = j % 9 + 1;
        in.gb = o[0], in.player = o[1], in.bp = o[2], in.bf = o[3];
        in.name = "投手" + std::to_string(log->pitcher_no);
        if (!game.apply(pitch_action(in)).applied) {
            in.gb = gb_code::ball, in.player = status::no_swing, in.bp = kNone, in.bf = kNone;
            game.apply(pitch_action(in));
        }
        if (log->atbat_over)
            game.apply(plain_action(ActionKind::next_batter));
    }
    return game.actions();
}

// The game must be a full one, or the figures would flatter the code.
std::vector<Action> checked_full_game() {
    std::vector<Action> all = full_game();
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    const std::size_t taken = game.load(all);
    std::fprintf(stderr, "game: %zu actions, %d pitches, %d pitchers, %d innings, %zu bytes as text\n", taken,
                 log->pitch_n, log->pitcher_no, log->inning_no, game_text(all).size());
    if (taken != all.size() || log->pitch_n != kMaxPitches || log->pitcher_no != kMaxPitcherNo) {
        std::fprintf(stderr, "the generated game is not a full game\n");
        std::exit(1);
    }
    return all;
}

const std::vector<Action>& actions() {
    static const std::vector<Action> a = checked_full_game();
    return a;
}

// A folder of its own under the temporary folder, removed at the end.
struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_game_" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void save_text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Plays the full game's actions one per iteration, starting a new game (untimed) after the last.
void play_actions(benchmark::State& state, Journal* journal) {
    const std::vector<Action>& all = actions();
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == all.size()) {
            state.PauseTiming();
            game.load({});
            i = 0;
            state.ResumeTiming();
        }
        const Action& a = all[i++];
        game.apply(a);
        const std::string line = action_line(a);
        if (journal && !journal->append(line)) {
            state.SkipWithError(journal->error().c_str());
            break;
        }
        benchmark::DoNotOptimize(line.data());
    }
}

void BM_Action(benchmark::State& state) {
    play_actions(state, nullptr);
}

void BM_ActionJournaled(benchmark::State& state) {
    TempFolder dir;
    Journal journal;
    if (!journal.start((dir.path / "game.journal").string(), game_text({}))) {
        state.SkipWithError(journal.error().c_str());
        return;
    }
    play_actions(state, &journal);
    journal.remove();
}

// Undo on the full game replays all its other actions; redo puts the last one back.
void BM_UndoRedoFullGame(benchmark::State& state) {
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    game.load(actions());
    for (auto _ : state) {
        game.undo();
        game.redo();
        benchmark::DoNotOptimize(log->pitch_n);
    }
}

void BM_WriteFullGame(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = game_text(actions());
        benchmark::DoNotOptimize(text.data());
    }
}

// Reading plays every line by the rules.
void BM_ReadFullGame(benchmark::State& state) {
    const std::string text = game_text(actions());
    for (auto _ : state) {
        const ReadGame r = read_game(text);
        benchmark::DoNotOptimize(r.actions.data());
    }
}

// A file of `n` actions as a very long game with many corrections leaves it: the full game's actions,
// then runner outs; every 8th action is taken back and entered again, and every 32nd taken back and
// done again (undo, redo).
std::string long_game_text(std::size_t n) {
    const std::vector<Action>& game = actions();
    const std::string out = action_line(plain_action(ActionKind::runner_out));
    const std::string undo(undo_line()), redo(redo_line());
    std::string text = format_header() + "\n";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string line = i < game.size() ? action_line(game[i]) : out;
        text += line + "\n";
        if (i % 8 == 7)
            text += undo + "\n" + line + "\n";
        if (i % 32 == 31)
            text += undo + "\n" + redo + "\n";
    }
    return text;
}

// Reading a game file, from its path to the game: the time per action stays the same from 10,000 to
// 100,000 actions (the most a game holds), since an undo or a redo line moves one action and the game is
// replayed once.
void BM_ReadLongGameFile(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    TempFolder dir;
    const std::string path = (dir.path / "long.pitchgame").string();
    save_text(path, long_game_text(n));
    for (auto _ : state) {
        const GameFile file = read_game_file(path);
        if (!file.game.ok() || file.game.actions.size() != n) {
            state.SkipWithError(("the long game did not read back: " + file.game.error).c_str());
            break;
        }
        benchmark::DoNotOptimize(file.game.actions.data());
    }
    state.counters["per_action"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveFullGame(benchmark::State& state) {
    TempFolder dir;
    const std::string path = (dir.path / "game.pitchgame").string();
    for (auto _ : state)
        save_game_file(path, actions());
}

} // namespace

BENCHMARK(BM_Action);
BENCHMARK(BM_ActionJournaled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoFullGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFullGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFullGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLongGameFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
