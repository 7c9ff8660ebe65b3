// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/pitcher_charts.h"

#include "log/codes.h"

#include <algorithm>

namespace pitch {

// Builds all three chart series in one pass over the pitcher's span of the log, numbering his
// pitches from 1 within it. A pitch without a speed adds no speed point but still takes a number,
// so the numbers match across the charts. An empty span returns empty charts.
PitcherCharts pitcher_charts(const PitchLog& log, std::int32_t p) {
    PitcherCharts c;
    const PitchLog::Span span = log.span_of(p);
    if (span.empty())
        return c;
    const std::size_t count = static_cast<std::size_t>(span.last - span.first + 1);
    c.strike_rate.reserve(count);
    int strikes = 0; // strikes among the window's pitches
    for (int i = span.first; i <= span.last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int number = i - span.first + 1;
        const PitchRecord& r = log.pitch_rec[at];

        if (const std::int32_t kmh = log.pitch_kmh[at]; kmh > 0) {
            // Stops at the first type code not below this one; inserting there keeps the series in
            // ascending order without a sort.
            auto s = std::find_if(c.speeds.begin(), c.speeds.end(),
                                  [&](const SpeedSeries& x) { return x.type >= r.ball; });
            if (s == c.speeds.end() || s->type != r.ball)
                s = c.speeds.insert(s, SpeedSeries{r.ball, {}});
            s->points.push_back({number, kmh});
        }

        strikes += r.gb == gb_code::strike;
        // At pitch 16 pitch 1 leaves the window, so pitches 2 to 16 remain.
        if (number > kRateWindow)
            strikes -= log.pitch_rec[at - kRateWindow].gb == gb_code::strike;
        c.strike_rate.push_back({number, strikes, std::min(number, kRateWindow)});

        const std::int32_t inning = log.pitch_inning[at];
        if (c.innings.empty() || c.innings.back().inning != inning)
            c.innings.push_back({inning, 0});
        ++c.innings.back().pitches;
    }
    return c;
}

} // namespace pitch
