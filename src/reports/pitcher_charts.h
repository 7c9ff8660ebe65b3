// SPDX-License-Identifier: GPL-3.0-or-later
// What the trend charts of one pitcher draw, read from the pitch log alone: his speeds by pitch number
// for each type, his strike rate over a window of his latest pitches, and his pitches in each inning.
// Plain C++; the windows, the printed summary and the benchmark draw from it.
#pragma once

#include "log/pitch_log.h"

#include <cstdint>
#include <vector>

namespace pitch {

inline constexpr int kRateWindow = 15; // the strike rate looks back over this many of his pitches

// One measured pitch: his pitch number (1 for his first) and its speed in km/h.
struct SpeedPoint {
    int number = 0;
    std::int32_t kmh = 0;
    bool operator==(const SpeedPoint&) const = default;
};

// The measured pitches of one type, in the order thrown.
struct SpeedSeries {
    std::int32_t type = 0; // pitch type code
    std::vector<SpeedPoint> points;
    bool operator==(const SpeedSeries&) const = default;
};

// The strike rate after his pitch `number`: strikes among the last `pitches` of his pitches (fewer than
// the window while he has thrown fewer).
struct RatePoint {
    int number = 0;
    int strikes = 0, pitches = 0;
    double percent() const { return pitches ? 100.0 * strikes / pitches : 0.0; }
    bool operator==(const RatePoint&) const = default;
};

struct InningCount {
    std::int32_t inning = 0;
    int pitches = 0;
    bool operator==(const InningCount&) const = default;
};

struct PitcherCharts {
    std::vector<SpeedSeries> speeds;    // only the types with a measured pitch, by type code
    std::vector<RatePoint> strike_rate; // one per pitch of his
    std::vector<InningCount> innings;   // the innings he threw in, in order
    bool measured() const { return !speeds.empty(); }
};

// Pitcher p's charts; empty ones when he has not pitched.
PitcherCharts pitcher_charts(const PitchLog& log, std::int32_t p);

} // namespace pitch
