// SPDX-License-Identifier: GPL-3.0-or-later
// The trend charts of a pitcher who threw all 999 pitches of the full game, each drawn from the log:
// its data, the chart built and painted into a picture the size the window shows it. The anchor paints
// the same picture with a plain polyline through 999 points, in the same run.
#include "bench/full_game.h"
#include "reports/pitcher_charts.h"
#include "ui/trend_charts.h"

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

using namespace pitch;
using namespace pitch::bench;

namespace {

const QSize kPicture(360, 320); // about a chart of the window at 100%

// The chart as a picture of `size` pixels on white, painted as the printed summary paints it.
QImage chart_image(QChart& chart, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_chart(painter, QRectF(QPointF(), QSizeF(size)), chart, QSizeF(size));
    return image;
}

// One pitcher of 999 pitches, every one measured: a speed by type with a little spread.
const PitchLog& measured_game() {
    static const std::unique_ptr<PitchLog> log = [] {
        std::unique_ptr<PitchLog> l = full_game(kMaxPitches);
        for (int i = 0; i < l->pitch_n; ++i)
            l->pitch_kmh[static_cast<std::size_t>(i)] =
                150 - 4 * l->pitch_rec[static_cast<std::size_t>(i)].ball - i % 7;
        return l;
    }();
    return *log;
}

void BM_Chart(benchmark::State& state) {
    const TrendChart which = kTrendCharts[static_cast<std::size_t>(state.range(0))];
    const PitchLog& log = measured_game();
    for (auto _ : state) {
        const PitcherCharts data = pitcher_charts(log, 1);
        const std::unique_ptr<QChart> chart(make_trend_chart(data, which, SpeedUnit::kmh));
        const QImage image = chart_image(*chart, kPicture);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(trend_title(which).toStdString());
}

// The anchor: the same picture, white, with one antialiased polyline through 999 points.
void BM_Polyline(benchmark::State& state) {
    QPolygonF line;
    for (int i = 0; i < kMaxPitches; ++i)
        line << QPointF(20 + i * 0.33, 40 + (i * 37 % 240));
    for (auto _ : state) {
        QImage image(kPicture, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPolyline(line);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every chart has the whole game to draw (or the figures would flatter the code).
    const PitcherCharts all = pitcher_charts(measured_game(), 1);
    if (all.strike_rate.size() != kMaxPitches || all.speeds.size() < 5 || all.innings.size() < 50)
        return 1;
    benchmark::RegisterBenchmark("BM_Polyline", BM_Polyline)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Chart", BM_Chart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
