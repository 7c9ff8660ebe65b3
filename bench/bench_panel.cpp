// SPDX-License-Identifier: GPL-3.0-or-later
// The pitcher panel of the main window, refreshed after every action: its figures from the log, and
// the whole refresh of the window with and without drawing the panel.
#include "bench/full_game.h"
#include "entry/Unit_main.h"
#include "reports/pitcher_figures.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace pitch;
using namespace pitch::bench;

namespace {

// The full game as the benchmarks see it: 19 pitchers of about 53 pitches, or one who threw all 999.
const PitchLog& game(int per_pitcher) {
    static const std::unique_ptr<PitchLog> shared = full_game();
    static const std::unique_ptr<PitchLog> one_pitcher = full_game(kMaxPitches);
    return per_pitcher == kMaxPitches ? *one_pitcher : *shared;
}

void BM_PitcherFigures(benchmark::State& state) {
    const PitchLog& log = game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const PitcherFigures f = current_pitcher_figures(log, "", 1);
        benchmark::DoNotOptimize(f.pitches);
    }
    const PitcherFigures f = current_pitcher_figures(log, "", 1);
    state.counters["pitches"] = f.pitches;
    state.counters["vs_left"] = f.vs_left.pitches; // the splits are counted too
    state.counters["vs_right"] = f.vs_right.pitches;
}

// The window's refresh after an action, alternating between the game and the game with its last pitch
// taken back, so every label really changes; `paint` also draws the panel and its map at once.
void BM_PanelRefresh(benchmark::State& state, bool paint) {
    const PitchLog& full = game(static_cast<int>(state.range(0)));
    PitchLog before_last = full;
    --before_last.pitch_n; // enough for the figures, which read only the recorded pitches
    GameSession session;
    TForm_M w(session);
    // The log is swapped wholesale between the two states, which no single entry could do; the
    // window only reads it.
    PitchLog& log = const_cast<PitchLog&>(session.log());
    w.show();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        log = flip ? before_last : full;
        flip = !flip;
        state.ResumeTiming();
        w.show_log();
        if (paint)
            w.findChild<QWidget*>("Panel_pitcher")->repaint();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int per_pitcher : {kPitchesPerPitcher, kMaxPitches}) {
        benchmark::RegisterBenchmark("BM_PitcherFigures", BM_PitcherFigures)
            ->Arg(per_pitcher)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PanelRefresh", BM_PanelRefresh, false)
            ->Arg(per_pitcher)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PanelRefreshAndPaint", BM_PanelRefresh, true)
            ->Arg(per_pitcher)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
