// SPDX-License-Identifier: GPL-3.0-or-later
// A pitcher's speeds: the average and top of his most-thrown type, and whether it is falling off (his
// last ten measured pitches of it against his first ten). Plain C++.
#pragma once

#include "entry/speed.h"
#include "log/pitch_log.h"

#include <cstdint>
#include <string>

namespace pitch {

// Measured pitches of one type: how many, their sum and the fastest, in km/h.
struct SpeedTally {
    int measured = 0;
    std::int64_t sum = 0;
    std::int32_t top = 0;

    void add(std::int32_t kmh);
    // The average to the nearest whole km/h (a half up); 0 with none measured.
    std::int32_t average() const;
};

inline constexpr int kDropWindow = 10; // pitches compared at each end
inline constexpr int kDropTenths = 30; // 3 km/h: a drop worth a word

struct SpeedFigures {
    std::int32_t type = 0; // his most-thrown type among the measured pitches (ties: the lower code); 0
    SpeedTally tally;      // of that type
    // First ten measured pitches' average minus the last ten's, in tenths of km/h; 0 until more than ten
    // are measured.
    int drop_tenths = 0;
    bool dropping() const { return drop_tenths >= kDropTenths; }
};

SpeedFigures speed_figures(const PitchLog& log, std::int32_t p);

// "球速 平均 136 最快 140 km/h" (in the unit chosen); empty without a measured pitch.
std::string speed_text(const SpeedFigures& f, SpeedUnit unit);
// "球速下降 4 km/h"; empty unless he is dropping.
std::string drop_text(const SpeedFigures& f, SpeedUnit unit);

} // namespace pitch
