// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/pitcher_speed.h"

#include "log/codes.h"

#include <algorithm>
#include <array>

namespace pitch {

// top starts at 0 and is only ever raised, so it is the true fastest only when the speeds passed
// in are positive. speed_figures skips pitches with a speed of 0 or less before calling this.
void SpeedTally::add(std::int32_t kmh) {
    ++measured;
    sum += kmh;
    top = std::max(top, kmh);
}

std::int32_t SpeedTally::average() const {
    // Adding half a pitch before dividing rounds in whole numbers. Speeds 135 and 136 give sum
    // 271, and (542 + 2) / 4 = 136.
    return measured == 0 ? 0 : static_cast<std::int32_t>((2 * sum + measured) / (2 * measured));
}

SpeedFigures speed_figures(const PitchLog& log, std::int32_t p) {
    SpeedFigures f;
    const PitchLog::Span span = log.span_of(p);
    std::array<int, labels::ball.size() + 1> measured{};
    for (int i = span.first; i <= span.last; ++i)
        if (log.pitch_kmh[static_cast<std::size_t>(i)] > 0) {
            const std::int32_t type = log.pitch_rec[static_cast<std::size_t>(i)].ball;
            if (type >= 1 && type <= RadioGroup_ball.size() &&
                ++measured[static_cast<std::size_t>(type)] > measured[static_cast<std::size_t>(f.type)])
                f.type = type;
        }
    // No pitch had both a speed above zero and a type code in range, so the figures keep their
    // defaults and both texts come out empty.
    if (f.type == 0)
        return f;
    // His pitches of that type in order: the first ten summed from the front, the last ten from the back.
    std::int64_t first = 0, last = 0;
    int seen = 0;
    // The loop below repeats the conditions this count was made under, so seen runs from 0 to n -
    // 1 and n - kDropWindow marks where the last window begins.
    const int n = measured[static_cast<std::size_t>(f.type)];
    for (int i = span.first; i <= span.last; ++i) {
        const std::int32_t kmh = log.pitch_kmh[static_cast<std::size_t>(i)];
        if (kmh <= 0 || log.pitch_rec[static_cast<std::size_t>(i)].ball != f.type)
            continue;
        f.tally.add(kmh);
        if (seen < kDropWindow)
            first += kmh;
        // The windows may overlap. With n = 12, first takes pitches 0 to 9 and last takes 2 to 11,
        // so the eight shared ones cancel in the difference.
        if (seen >= n - kDropWindow)
            last += kmh;
        ++seen;
    }
    if (n > kDropWindow)
        f.drop_tenths = static_cast<int>(first - last); // a sum of ten is ten times the average
    return f;
}

std::string speed_text(const SpeedFigures& f, SpeedUnit unit) {
    if (f.tally.measured == 0)
        return {};
    return "球速 平均 " + std::to_string(shown_speed(f.tally.average(), unit)) + " 最快 " +
           std::to_string(shown_speed(f.tally.top, unit)) + " " + std::string(unit_label(unit));
}

std::string drop_text(const SpeedFigures& f, SpeedUnit unit) {
    if (!f.dropping())
        return {};
    // Rounds tenths to whole km/h before the unit is applied: 34 gives 3, 35 gives 4. The value is
    // at least kDropTenths here, so adding 5 rounds correctly.
    const std::int32_t kmh = (f.drop_tenths + 5) / 10;
    return "球速下降 " + std::to_string(shown_speed(kmh, unit)) + " " + std::string(unit_label(unit));
}

} // namespace pitch
