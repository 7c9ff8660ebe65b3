// The cost of the game as its actions: one action with and without the crash journal (a line
// appended and fdatasync'ed), undo on a full game (a replay of 998 pitches and more), and writing,
// reading and saving a full game's text.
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
BENCHMARK_MAIN();
