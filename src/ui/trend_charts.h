// SPDX-License-Identifier: GPL-3.0-or-later
// The trend charts drawn from a pitcher's chart data (Qt Charts): his speed by pitch number, his strike
// rate over his latest pitches and his pitches per inning; and, over a season, his pitches and strike
// rate game by game. The same charts serve the window, the printed summary and saved pictures.
#pragma once

#include "entry/speed.h"
#include "reports/pitcher_charts.h"
#include "season/season_totals.h"

#include <QRectF>
#include <QString>
#include <array>
#include <vector>

class QChart;
class QPainter;

namespace pitch {

enum class TrendChart { speed, strike_rate, innings };
inline constexpr std::array<TrendChart, 3> kTrendCharts{TrendChart::speed, TrendChart::strike_rate,
                                                        TrendChart::innings};

// "球速", "好球率（最近 15 球）", "每局投球數": its title, and the name its picture is saved under.
QString trend_title(TrendChart which);

// A new chart of `which`, owned by the caller; speeds shown in `unit`.
QChart* make_trend_chart(const PitcherCharts& c, TrendChart which, SpeedUnit unit);

// His pitches and strike rate in each game, in order, as two lines against two scales.
QChart* make_season_chart(const std::vector<GameLine>& games);

// Lays the chart out at `size` (logical pixels) and paints it, scaled, into `target` of the painter:
// lines stay lines on paper. The chart stays the caller's.
void paint_chart(QPainter& painter, const QRectF& target, QChart& chart, QSizeF size);

} // namespace pitch
