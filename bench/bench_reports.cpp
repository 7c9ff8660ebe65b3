// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a full game, building and writing every report of it, and the core write of its 178 files
// against a floor of plain write() + rename() of the same bytes.
#include "bench/full_game.h"
#include "entry/pitch_entry.h"
#include "reports/count_situation.h"
#include "reports/distribution.h"
#include "tables/pitch_table.h"
#include "text/cp950.h"
#include "text/text_file.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pitch;
using namespace pitch::bench;

namespace {

using bench::game;

// Each report kind builds its reports and, given a batch and a base path, adds them to the batch as its
// window's save writes them.
void pitch_tables(const PitchLog& log, FileBatch* batch, const std::string& base) {
    for (const pitch_table* t : tables::all) {
        count_pair pair;
        const std::vector<TableRow> rows = build_table_rows(*t, log, pair);
        benchmark::DoNotOptimize(rows.data());
        if (batch)
            write_table_file(*batch, base + std::string(t->file_name), *t, rows);
    }
}

void distributions(const PitchLog& log, FileBatch* batch, const std::string& base) {
    Distribution res(log);
    for (std::int32_t c = 1; c <= static_cast<std::int32_t>(res_conditions.size()); ++c)
        for (std::int32_t p = 1; p <= log.pitcher_no; ++p) {
            const ResBlock block = res.build_res(c, p);
            benchmark::DoNotOptimize(block.ball.data());
            if (batch) {
                batch->add(res_file_name(base, c, p, log.pitcher_name[p], "ball"), block.ball);
                batch->add(res_file_name(base, c, p, log.pitcher_name[p], "pos"), block.pos);
            }
        }
}

void count_situation_reports(const PitchLog& log, FileBatch* batch, const std::string& base) {
    CountSituationReport report;
    for (std::int32_t p = 1; p <= log.pitcher_no; ++p) {
        const std::vector<std::string> lines = report.display_step(log);
        benchmark::DoNotOptimize(lines.data());
        if (batch)
            batch->add(count_situation_file_name(base, p, log.pitcher_name[p]), lines);
    }
}

void all_reports(const PitchLog& log, FileBatch* batch, const std::string& base) {
    pitch_tables(log, batch, base);
    distributions(log, batch, base);
    count_situation_reports(log, batch, base);
}

struct ReportKind {
    const char* name;
    void (*run)(const PitchLog&, FileBatch*, const std::string&);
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
        kind.run(log, nullptr, {});
}

// A folder for one benchmark, removed when it ends. With `fresh` every iteration starts from an empty
// folder (a first save); without it the files of one iteration replace those of the one before, as a
// repeated save does.
class BenchFolder {
  public:
    BenchFolder()
        : dir_(std::filesystem::temp_directory_path() / ("bench_reports_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void empty(benchmark::State& state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        state.ResumeTiming();
    }

  private:
    std::filesystem::path dir_;
};

// Builds every report of a kind and writes them in one batch, as a save of them all would.
void BM_Write(benchmark::State& state, const ReportKind& kind, bool fresh) {
    const PitchLog& log = game();
    BenchFolder folder;
    const std::string base = folder.path("data");
    try {
        for (auto _ : state) {
            if (fresh)
                folder.empty(state);
            FileBatch batch;
            kind.run(log, &batch, base);
            batch.commit();
        }
    } catch (const CannotCreateFile& e) {
        state.SkipWithError(e.what());
    }
}

// The 178 files of a full game as the core writes them: name, UTF-8 lines, code page 950 bytes. Read back
// from one save, so that the floor below writes exactly the bytes the core writes.
struct GameFile {
    std::string name;
    std::vector<std::string> lines;
    std::string bytes;
};

const std::vector<GameFile>& game_files() {
    static const std::vector<GameFile> files = [] {
        BenchFolder folder;
        {
            FileBatch batch(FileBatch::Flush::no);
            all_reports(game(), &batch, folder.path("data"));
            batch.commit();
        }
        std::vector<GameFile> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path(""))) {
            std::ifstream in(entry.path(), std::ios::binary);
            GameFile f{entry.path().filename().string(),
                       {},
                       {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
            const std::string utf8 = from_cp950(f.bytes);
            for (std::size_t at = 0, crlf; (crlf = utf8.find("\r\n", at)) != std::string::npos; at = crlf + 2)
                f.lines.push_back(utf8.substr(at, crlf - at));
            if (cp950_lines(f.lines) != f.bytes)
                throw std::runtime_error("the lines of " + f.name + " do not give its bytes back");
            out.push_back(std::move(f));
        }
        std::sort(out.begin(), out.end(),
                  [](const GameFile& a, const GameFile& b) { return a.name < b.name; });
        return out;
    }();
    return files;
}

// The conversion alone: the 178 files' lines to code page 950, each file in one call.
void BM_Cp950Lines(benchmark::State& state) {
    const std::vector<GameFile>& files = game_files();
    for (auto _ : state)
        for (const GameFile& f : files)
            benchmark::DoNotOptimize(cp950_lines(f.lines).data());
}

// The floor: the same bytes to the same files with nothing but open, write, close and rename. Flushed,
// it is the cheapest sound order: every file written, one syncfs, the renames, one fsync of the folder.
void BM_Floor(benchmark::State& state, bool flushed, bool fresh) {
    const std::vector<GameFile>& files = game_files();
    BenchFolder folder;
    std::vector<std::string> paths, tmps;
    for (const GameFile& f : files) {
        paths.push_back(folder.path(f.name));
        tmps.push_back(folder.path(".t" + std::to_string(tmps.size())));
    }
    const std::string dir = folder.path("");
    bool ok = true;
    for (auto _ : state) {
        if (fresh)
            folder.empty(state);
        const int dir_fd = flushed ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const int fd = ::open(tmps[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            ok = ok && fd >= 0 &&
                 ::write(fd, files[i].bytes.data(), files[i].bytes.size()) ==
                     static_cast<ssize_t>(files[i].bytes.size());
            ok = ::close(fd) == 0 && ok;
            if (!flushed)
                ok = ::rename(tmps[i].c_str(), paths[i].c_str()) == 0 && ok;
        }
        if (flushed) {
            ok = ::syncfs(dir_fd) == 0 && ok;
            for (std::size_t i = 0; i < files.size(); ++i)
                ok = ::rename(tmps[i].c_str(), paths[i].c_str()) == 0 && ok;
            ok = ::fsync(dir_fd) == 0 && ok;
            ::close(dir_fd);
        }
    }
    if (!ok)
        state.SkipWithError("the floor could not write its files");
}

// The core's write of the same files from their UTF-8 lines: conversion, checks, temporary files,
// renames, and (unless `flushed` is false) the flush. `one_by_one` writes each file through its own
// write_lines_file, flushed on its own, as a window's save does until it uses a batch.
void BM_CoreWrite(benchmark::State& state, bool flushed, bool fresh, bool one_by_one) {
    const std::vector<GameFile>& files = game_files();
    BenchFolder folder;
    std::vector<std::string> paths;
    for (const GameFile& f : files)
        paths.push_back(folder.path(f.name));
    try {
        for (auto _ : state) {
            if (fresh)
                folder.empty(state);
            if (one_by_one) {
                for (std::size_t i = 0; i < files.size(); ++i)
                    write_lines_file(paths[i], files[i].lines);
                continue;
            }
            FileBatch batch(flushed ? FileBatch::Flush::yes : FileBatch::Flush::no);
            for (std::size_t i = 0; i < files.size(); ++i)
                batch.add(paths[i], files[i].lines);
            batch.commit();
        }
    } catch (const CannotCreateFile& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process, so a case does not pay for page faults that the cases before
    // it caused by handing memory back; one warm-up save sets the heap up before the first case.
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    if (!bench::check_game(game())) {
        std::fprintf(stderr, "the generated game misses pitchers, innings or outcomes\n");
        return 1;
    }
    std::size_t bytes = 0;
    for (const GameFile& f : game_files())
        bytes += f.bytes.size();
    std::fprintf(stderr, "files: %zu, %zu bytes\n", game_files().size(), bytes);

    benchmark::RegisterBenchmark("BM_RecordFullGame", BM_RecordFullGame)->Unit(benchmark::kMicrosecond);
    for (const ReportKind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("BM_Build") + kind.name).c_str(), BM_Build, kind)
            ->Unit(benchmark::kMicrosecond);
        for (const bool fresh : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("BM_Write") + kind.name + (fresh ? "/fresh" : "")).c_str(), BM_Write, kind,
                fresh)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_Cp950Lines", BM_Cp950Lines)->Unit(benchmark::kMicrosecond);
    // The core write against its floor, unflushed and flushed, replacing an earlier save and into an
    // empty folder: the same 178 files of the full game.
    for (const bool fresh : {false, true})
        for (const bool flushed : {false, true}) {
            const std::string tail = std::string(flushed ? "/flushed" : "") + (fresh ? "/fresh" : "");
            benchmark::RegisterBenchmark(("BM_Floor" + tail).c_str(), BM_Floor, flushed, fresh)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("BM_CoreWrite" + tail).c_str(), BM_CoreWrite, flushed, fresh, false)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    benchmark::RegisterBenchmark("BM_CoreWrite/one_by_one", BM_CoreWrite, true, false, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
