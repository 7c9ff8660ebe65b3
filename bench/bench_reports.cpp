// Recording a full game, and building and writing every report of it.
#include "entry/pitch_entry.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace pitch;

namespace {

// A full game: 999 pitches over 19 pitchers, cycling through types, locations and outcomes that are
// always valid (balls, called strikes, fouls and balls in play).
std::unique_ptr<PitchLog> full_game() {
    auto log = std::make_unique<PitchLog>();
    int k = 0;
    while (log->pitch_n < kMaxPitches) {
        if (log->pitch_n > 0 && log->pitch_n % 53 == 0 && log->pitcher_no < kMaxPitcherNo)
            change_pitcher(*log);
        PitchInput in;
        in.ball = k % 11 + 1;
        in.pos = k % 9 + 1;
        in.name = "投手" + std::to_string(log->pitcher_no);
        in.hand = k % 2 + 1;
        switch (k % 7) {
        case 0:
            in.gb = 2;
            break;
        case 1:
            in.gb = 3;
            break;
        case 2:
            in.player = 3;
            break;
        case 3:
            in.player = 14, in.bp = k % 4 + 2, in.bf = k % 4 + 2;
            break;
        default:
            break;
        }
        record_pitch(*log, in);
        next_batter(*log);
        ++k;
    }
    return log;
}

void BM_RecordFullGame(benchmark::State& state) {
    for (auto _ : state) {
        auto log = full_game();
        benchmark::DoNotOptimize(log->pitch_n);
    }
}
BENCHMARK(BM_RecordFullGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
