// SPDX-License-Identifier: GPL-3.0-or-later
// Where the balls put in play went: one mark per ball, by the sector of its direction, its trajectory
// and how it ended, placed on a field measured in feet from home plate (x toward first base's side,
// y toward center field). Window-free; the spray chart draws what this gives.
#pragma once

#include "log/pitch_log.h"
#include "reports/pitcher_figures.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pitch {

// How a ball in play ended for the batter; `none` for a pitch no ball was put in play from (a foul
// counts there too: it is not in play).
enum class SprayOutcome { none, hit, out, error };
inline constexpr std::array<std::string_view, 3> spray_outcome_labels{"安打", "出局", "失誤"}; // hit..error

struct SprayMark {
    std::int32_t direction = 0;  // direction code 2..5 (左, 中間, 右, 背後)
    std::int32_t trajectory = 0; // trajectory code 2..5 (高飛, 平飛, 滾地, 短打)
    SprayOutcome outcome = SprayOutcome::none;
    FieldSpot spot;      // where the scorer marked it, if he did
    double x = 0, y = 0; // where the chart draws it, in feet (see place_marks)

    bool in_play() const { return outcome != SprayOutcome::none; }
};

// A mark from the codes of a pitch: direction, trajectory, batter status, and the spot where one was
// taken. A pitch no ball was put in play from gives a mark that is not in play.
SprayMark spray_mark(int direction, int trajectory, int result, FieldSpot spot);

// The direction code of the sector a spot lies in: behind home plate 背後, else by its angle from the
// line to center field 左 / 中間 / 右 (a spot in foul ground beside a line counts with that line's side).
std::int32_t sector_of(FieldSpot spot);

// Gives each mark its place: a mark with a spot where it was marked; the others spread over the part of
// their sector their trajectory reaches (a bunt near the plate, a fly ball deep), apart from each other.
void place_marks(std::vector<SprayMark>& marks);

// Which pitches of a game a chart shows: one pitcher (0: all), one batter's slot (0: all), one side.
struct SprayFilter {
    std::int32_t pitcher = 0;
    std::int32_t slot = 0;
    SideFilter side = SideFilter::all;
};

// The balls put in play the filter keeps, in pitch order, placed.
std::vector<SprayMark> spray_marks(const PitchLog& log, const SprayFilter& filter);

// The fence's distance at an angle from the line to center field, in degrees (±45 on the foul lines).
double fence_feet(double degrees);

} // namespace pitch
