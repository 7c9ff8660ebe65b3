// Recording a full game, and building and writing every report of it.
#include "bench/full_game.h"
#include "reports/count_situation.h"
#include "reports/distribution.h"
#include "tables/pitch_table.h"
#include "text/text_file.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pitch;
using namespace pitch::bench;

namespace {

using bench::game;

// Each report kind builds its reports and, given a base path, writes them as its window's save does.
void pitch_tables(const PitchLog& log, const std::string* base) {
    for (const pitch_table* t : tables::all) {
        count_pair pair;
        const std::vector<TableRow> rows = build_table_rows(*t, log, pair);
        benchmark::DoNotOptimize(rows.data());
        if (base)
            write_table_file(*base + std::string(t->file_name), *t, rows);
    }
}

void distributions(const PitchLog& log, const std::string* base) {
    Distribution res(log);
    for (std::int32_t c = 1; c <= static_cast<std::int32_t>(res_conditions.size()); ++c)
        for (std::int32_t p = 1; p <= log.pitcher_no; ++p) {
            const ResBlock block = res.build_res(c, p);
            benchmark::DoNotOptimize(block.ball.data());
            if (base) {
                write_lines_file(res_file_name(*base, c, p, log.pitcher_name[p], "ball"), block.ball);
                write_lines_file(res_file_name(*base, c, p, log.pitcher_name[p], "pos"), block.pos);
            }
        }
}

void count_situation_reports(const PitchLog& log, const std::string* base) {
    CountSituationReport report;
    for (std::int32_t p = 1; p <= log.pitcher_no; ++p) {
        const std::vector<std::string> lines = report.display_step(log);
        benchmark::DoNotOptimize(lines.data());
        if (base)
            write_lines_file(count_situation_file_name(*base, p, log.pitcher_name[p]), lines);
    }
}

void all_reports(const PitchLog& log, const std::string* base) {
    pitch_tables(log, base);
    distributions(log, base);
    count_situation_reports(log, base);
}

struct ReportKind {
    const char* name;
    void (*run)(const PitchLog&, const std::string*);
};

constexpr std::array<ReportKind, 4> kKinds{{
    {"AllReports", all_reports},
    {"PitchTables", pitch_tables},
    {"Distributions", distributions},
    {"CountSituations", count_situation_reports},
}};

void BM_RecordFullGame(benchmark::State& state) {
    for (auto _ : state) {
        auto log = bench::full_game();
        benchmark::DoNotOptimize(log->pitch_n);
    }
}

void BM_Build(benchmark::State& state, const ReportKind& kind) {
    const PitchLog& log = game();
    for (auto _ : state)
        kind.run(log, nullptr);
}

// Writes into a temporary folder, removed afterwards. With `fresh` every iteration starts from an
// empty folder (a first save); without it the files of one iteration replace those of the one before,
// as a repeated save does.
void BM_Write(benchmark::State& state, const ReportKind& kind, bool fresh) {
    const PitchLog& log = game();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_reports_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "data").string();
    try {
        for (auto _ : state) {
            if (fresh) {
                state.PauseTiming();
                std::filesystem::remove_all(dir);
                std::filesystem::create_directories(dir);
                state.ResumeTiming();
            }
            kind.run(log, &base);
        }
    } catch (const CannotCreateFile& e) {
        state.SkipWithError(e.what());
    }
    std::filesystem::remove_all(dir);
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::check_game(game())) {
        std::fprintf(stderr, "the generated game misses pitchers, innings or outcomes\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_RecordFullGame", BM_RecordFullGame)->Unit(benchmark::kMicrosecond);
    for (const ReportKind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("BM_Build") + kind.name).c_str(), BM_Build, kind)
            ->Unit(benchmark::kMicrosecond);
        for (const bool fresh : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("BM_Write") + kind.name + (fresh ? "/fresh" : "")).c_str(), BM_Write, kind,
                fresh)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
