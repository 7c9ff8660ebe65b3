// SPDX-License-Identifier: GPL-3.0-or-later
// The figures that span games, from rows as the season library hands them: one pitcher's season
// totals from about 20,000 pitches, and the workload of 200 pitchers over a season of days.
#include "season/season_totals.h"
#include "season/workload.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace pitch;

namespace {

// `pitches` pitches of one pitcher, about 70 a game, six pitches a plate appearance, every type,
// location, count and side in turn.
std::vector<SeasonPitch> one_pitchers_season(int pitches) {
    std::vector<SeasonPitch> rows;
    rows.reserve(static_cast<std::size_t>(pitches));
    for (int i = 0; i < pitches; ++i) {
        SeasonPitch p;
        p.game_id = "0000-game-" + std::to_string(i / 70);
        p.date = date_after("2026-01-01", i / 70 % 300 - 1);
        p.pitcher = "陳大同";
        p.hand = 2;
        p.batter = i % 70 / 6 + 1;
        p.strikes_before = i % 6 / 2;
        p.balls_before = i % 6 % 4;
        p.count_code = count_situation_code(p.strikes_before, p.balls_before);
        p.bats = "LR"[i % 2];
        p.rec = {i % 11 + 1, i % 9 + 1, i % 3 == 0 ? 2 : 1, i % 15 + 1, 1, 1};
        rows.push_back(std::move(p));
    }
    return rows;
}

void BM_SeasonTotals(benchmark::State& state) {
    const std::vector<SeasonPitch> rows = one_pitchers_season(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<SeasonTotals> totals = season_totals(rows);
        benchmark::DoNotOptimize(totals.front().figures.pitches);
    }
    const SeasonTotals t = season_totals(rows).front();
    state.counters["games"] = t.games;
    state.counters["batters"] = t.figures.batters;
}
BENCHMARK(BM_SeasonTotals)->Arg(20000)->Unit(benchmark::kMillisecond);

// 200 pitchers, each pitching every fifth day of a 300-day season: 12,000 days.
void BM_Workload(benchmark::State& state) {
    std::vector<PitcherDay> days;
    for (int p = 0; p < 200; ++p)
        for (int d = p % 5; d < 300; d += 5)
            days.push_back(
                {"投手" + std::to_string(p), date_after("2026-01-01", d - 1), "U12", 20 + (p + d) % 80});
    RestSettings settings;
    settings.levels = {{"U12", "pitchsmart-11-12"}};
    const RulesChoice choice(settings);
    for (auto _ : state) {
        const std::vector<WorkloadRow> rows = workload(days, "2026-10-28", choice);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["days"] = static_cast<double>(days.size());
}
BENCHMARK(BM_Workload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
