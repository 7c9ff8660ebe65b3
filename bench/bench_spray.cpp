// SPDX-License-Identifier: GPL-3.0-or-later
// The spray chart and the filtered zone map of a full game drawn into a picture of their size on the
// screen, against an anchor drawn in the same run: the plain zone map of the same pitcher.
#include "bench/full_game.h"
#include "reports/pitcher_figures.h"
#include "reports/spray.h"
#include "ui/spray_chart.h"
#include "ui/zone_map.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace pitch;
using namespace pitch::bench;

namespace {

// One pitcher who threw all 999 pitches: the most either picture ever holds.
const PitchLog& one_pitcher() {
    static const std::unique_ptr<PitchLog> log = full_game(kMaxPitches);
    return *log;
}

// The anchor: his figures and the map as the panel shows it without a filter.
void BM_PlainMap(benchmark::State& state) {
    QImage image(260, 180, QImage::Format_ARGB32_Premultiplied);
    const QPalette palette = QApplication::palette();
    for (auto _ : state) {
        const PitcherFigures f = pitcher_figures(one_pitcher(), 1);
        QPainter p(&image);
        paint_zone_map(p, image.rect(), zone_counts(f, SideFilter::all), palette);
    }
}

// His figures, then his sliders when behind in the count, where they were swung at and missed.
void BM_FilteredMap(benchmark::State& state) {
    QImage image(260, 180, QImage::Format_ARGB32_Premultiplied);
    const QPalette palette = QApplication::palette();
    const ZoneFilter filter{SideFilter::all, 3, 2, 1};
    for (auto _ : state) {
        const PitcherFigures f = pitcher_figures(one_pitcher(), 1);
        const ZoneCounts z = zone_counts(f, filter);
        QPainter p(&image);
        paint_zone_map(p, image.rect(), z.counts, palette, false, &z.of);
    }
}

// Every ball he gave up in play, marked, placed and drawn with the field and the legend.
void BM_SprayChart(benchmark::State& state) {
    QImage image(480, 520, QImage::Format_ARGB32_Premultiplied);
    const QPalette palette = QApplication::palette();
    std::size_t marks = 0;
    for (auto _ : state) {
        const std::vector<SprayMark> m = spray_marks(one_pitcher(), SprayFilter{});
        QPainter p(&image);
        paint_spray_chart(p, QRectF(image.rect()), m, palette);
        marks = m.size();
    }
    state.counters["marks"] = static_cast<double>(marks);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_PlainMap", BM_PlainMap)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FilteredMap", BM_FilteredMap)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SprayChart", BM_SprayChart)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
