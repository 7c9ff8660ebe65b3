// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trend_charts.h"

#include "log/codes.h"
#include "ui/ui_kit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace pitch {
namespace {

// One colour per pitch type code - 1, the same in every chart and on paper.
constexpr std::array<QRgb, 11> kTypeColours{0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b,
                                            0xe377c2, 0x17becf, 0xbcbd22, 0x7f7f7f, 0x393b79};

// Both limits are inclusive: a series of 120 points still shows its marks, and 15 innings still
// show their figures.
constexpr std::size_t kMarkedPoints = 120;
constexpr std::size_t kLabelledBars = 15;

// The chart has no parent, so it belongs to whoever receives it; the axes and series added to it
// later belong to the chart. With animations off, a single render, as in paint_chart, gets the
// finished picture.
QChart* new_chart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(ming_font(14, true));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setFont(ming_font(12));
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Labels are whole numbers, so the range should divide evenly. Six ticks make five intervals: 0 to
// 100 is labelled every 20. An axis switched to TicksDynamic goes by its anchor and interval
// instead of `ticks`.
QValueAxis* value_axis(const QString& title, double low, double high, int ticks = 6) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(ming_font(12));
    axis->setLabelsFont(ming_font(11));
    axis->setRange(low, high);
    axis->setTickCount(ticks);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

// His pitch numbers along the bottom, 1 to the last.
QValueAxis* pitch_number_axis(int last) {
    // Half a pitch of room at each end, so the first and last points are not cut by the frame.
    QValueAxis* axis = value_axis(QStringLiteral("第幾球"), 0.5, std::max(last, 1) + 0.5);
    // Ticks count from 0 in whole steps and not from the axis's low end at 0.5, which would put
    // them between pitches. The 0 itself lies outside the range and gets no label.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // A round step that gives at most about eight labels.
    int step = 1;
    // The assignment inside the test keeps the last step tried. For 100 pitches, 10 covers only
    // 80, so the step is 20 and the labels run 20, 40 up to 100. Past 1600 pitches the step stays
    // at 200 and the labels grow in number.
    for (int s : {1, 2, 5, 10, 20, 25, 50, 100, 200})
        if ((step = s) * 8 >= last)
            break;
    axis->setTickInterval(step);
    return axis;
}

// Both axes must already be in the chart, and the series is added before it is attached: Qt
// refuses to attach an axis to a series when they are not in the same chart.
void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QChart* speed_chart(const PitcherCharts& c, SpeedUnit unit) {
    QChart* chart =
        new_chart(trend_title(TrendChart::speed) + QStringLiteral("（%1）").arg(qs(unit_label(unit))));
    // Starting values that the first speed replaces. A `high` still at 0 after the loop means
    // there were no points. The speeds are compared in the unit shown, so the axis fits what is
    // drawn.
    int low = 1000, high = 0;
    for (const SpeedSeries& s : c.speeds)
        for (const SpeedPoint& p : s.points) {
            low = std::min(low, shown_speed(p.kmh, unit));
            high = std::max(high, shown_speed(p.kmh, unit));
        }
    if (high == 0) // nothing measured: an empty frame
        low = high = unit == SpeedUnit::kmh ? 120 : 75;
    // Whole fives around the speeds, some room above and below.
    QValueAxis* y = value_axis(qs(unit_label(unit)), (low - 1) / 5 * 5 - 5, (high + 4) / 5 * 5 + 5);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    // Speeds from 121 to 148 give an axis of 115 to 155, which is 40 wide and gets a tick every 5.
    // A lowest speed of 120 moves the bottom to 110, and at 45 wide the ticks come every 10.
    y->setTickInterval(y->max() - y->min() > 40 ? 10 : 5);
    // The last pitch number comes from the strike rate, as in strike_rate_chart, so both charts
    // have the same horizontal scale even where the speeds end earlier. The test for empty guards
    // back().
    QValueAxis* x = pitch_number_axis(c.strike_rate.empty() ? 1 : c.strike_rate.back().number);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const SpeedSeries& s : c.speeds) {
        auto* line = new QLineSeries;
        line->setName(qs(RadioGroup_ball.label(s.type)));
        // Code 1 takes the first colour. The remainder keeps the index inside the table, so code
        // 12 would share the colour of code 1.
        line->setColor(QColor(kTypeColours[static_cast<std::size_t>(s.type - 1) % kTypeColours.size()]));
        // A mark on each pitch while they can be told apart; past that the line alone (and quicker).
        line->setPointsVisible(s.points.size() <= kMarkedPoints);
        line->setMarkerSize(6);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(s.points.size()));
        for (const SpeedPoint& p : s.points)
            points.append(QPointF(p.number, shown_speed(p.kmh, unit)));
        // Handing over the whole list at once makes the series signal one change instead of one
        // per point.
        line->replace(points);
        attach(chart, line, x, y);
    }
    chart->legend()->setVisible(!c.speeds.empty());
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// With no pitches it is still a complete chart: an empty line in a frame of 0 to 100 percent.
QChart* strike_rate_chart(const PitcherCharts& c) {
    QChart* chart = new_chart(trend_title(TrendChart::strike_rate));
    QValueAxis* x = pitch_number_axis(c.strike_rate.empty() ? 1 : c.strike_rate.back().number);
    QValueAxis* y = value_axis(QStringLiteral("好球率 %"), 0, 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto* line = new QLineSeries;
    line->setColor(QColor(0x1f5fa8));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(c.strike_rate.size()));
    for (const RatePoint& r : c.strike_rate)
        points.append(QPointF(r.number, r.percent()));
    line->replace(points);
    attach(chart, line, x, y);
    chart->legend()->setVisible(false);
    return chart;
}

QChart* innings_chart(const PitcherCharts& c) {
    QChart* chart = new_chart(trend_title(TrendChart::innings));
    auto* set = new QBarSet(QStringLiteral("投球數"));
    set->setColor(QColor(0x1f5fa8));
    set->setLabelColor(Qt::black);
    set->setLabelFont(ming_font(11));
    QStringList innings;
    int most = 0;
    // Bars and categories are matched by position alone, so each inning adds exactly one of each,
    // in the same order.
    for (const InningCount& i : c.innings) {
        *set << i.pitches;
        innings << QStringLiteral("%1 局").arg(i.inning);
        // The tallest bar sets the top of the axis: 24 pitches give (24 + 3 + 5) / 5 * 5 = 30, and
        // none at all give 5.
        most = std::max(most, i.pitches);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    // The figure over each bar while a game's innings leave room for it.
    bars->setLabelsVisible(c.innings.size() <= kLabelledBars);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    auto* x = new QBarCategoryAxis;
    x->setLabelsFont(ming_font(11));
    // With no innings the axis still gets one category, while the bar set stays empty.
    x->append(innings.isEmpty() ? QStringList{QStringLiteral("-")} : innings);
    // Room above the tallest bar for its figure, the top a multiple of five.
    QValueAxis* y = value_axis(QStringLiteral("球數"), 0, std::max(5, (most + most / 8 + 5) / 5 * 5));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, bars, x, y);
    chart->legend()->setVisible(false);
    return chart;
}

} // namespace

QString trend_title(TrendChart which) {
    switch (which) {
    case TrendChart::speed:
        return QStringLiteral("球速");
    case TrendChart::strike_rate:
        return QStringLiteral("好球率（最近 %1 球）").arg(kRateWindow);
    case TrendChart::innings:
        return QStringLiteral("每局投球數");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

// The caller owns the chart. `unit` matters to the speed chart alone; a value outside the
// enumerators gives null.
QChart* make_trend_chart(const PitcherCharts& c, TrendChart which, SpeedUnit unit) {
    switch (which) {
    case TrendChart::speed:
        return speed_chart(c, unit);
    case TrendChart::strike_rate:
        return strike_rate_chart(c);
    case TrendChart::innings:
        return innings_chart(c);
    }
    return nullptr;
}

// Two lines over one category axis, each with its own vertical scale: counts on the left,
// percentages on the right. A game's index is its x value, which is where the category of the same
// index is centred.
QChart* make_season_chart(const std::vector<GameLine>& games) {
    QChart* chart = new_chart(QStringLiteral("每場投球數與好球率"));
    auto* x = new QBarCategoryAxis;
    x->setLabelsFont(ming_font(11));
    int most = 0;
    auto* pitches = new QLineSeries;
    pitches->setName(QStringLiteral("投球數"));
    pitches->setColor(QColor(0x1f5fa8));
    auto* rate = new QLineSeries;
    rate->setName(QStringLiteral("好球率 %"));
    rate->setColor(QColor(0xd62728));
    for (std::size_t g = 0; g < games.size(); ++g) {
        const GameLine& p = games[g];
        // Two games on one date stay apart: a category names one game.
        QString label = p.date.empty() ? QStringLiteral("未註明日期") : qs(p.date).mid(5);
        // The axis drops a category it already holds, which would shift the labels of all later
        // games against their points. A third game on 05-03 gets two trailing spaces.
        while (x->categories().contains(label))
            label += QStringLiteral(" ");
        x->append(label);
        pitches->append(static_cast<double>(g), p.pitches);
        // A game without pitches is drawn at 0 percent instead of dividing by zero. The 100.0
        // keeps the division out of integers: 45 strikes in 70 pitches give about 64.3.
        rate->append(static_cast<double>(g), p.pitches ? 100.0 * p.strikes / p.pitches : 0.0);
        most = std::max(most, p.pitches);
    }
    if (games.empty())
        x->append(QStringLiteral("-"));
    for (QLineSeries* s : {pitches, rate}) {
        s->setPointsVisible(true);
        s->setMarkerSize(6);
    }
    // The most pitches rounded up to a ten: 83 gives 90, 90 stays 90, and no games give 10. A
    // multiple of ten splits into five whole intervals for the labels.
    QValueAxis* count = value_axis(QStringLiteral("投球數"), 0, std::max(10, (most + 9) / 10 * 10));
    QValueAxis* share = value_axis(QStringLiteral("好球率 %"), 0, 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(count, Qt::AlignLeft);
    chart->addAxis(share, Qt::AlignRight);
    attach(chart, pitches, x, count);
    attach(chart, rate, x, share);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// The chart is only lent to the scene. A scene deletes the items it still holds when it is
// destroyed, so the chart must be removed before the function ends; the caller still owns it
// afterwards. A chart that was in another scene is taken out of it and not put back.
void paint_chart(QPainter& painter, const QRectF& target, QChart& chart, QSizeF size) {
    QGraphicsScene scene;
    scene.addItem(&chart);
    chart.setGeometry(QRectF(QPointF(), size));
    // Lays the chart out at its new size now; otherwise that would wait for the event loop, after
    // the rendering below.
    chart.layout()->activate();
    // The chart is laid out at `size` and scaled to `target` with its proportions kept, so a
    // target of another shape is not filled completely.
    scene.render(&painter, target, QRectF(QPointF(), size));
    scene.removeItem(&chart);
}

} // namespace pitch
