// SPDX-License-Identifier: GPL-3.0-or-later
// The batters' record of a game: per slot, each plate appearance with its inning, pitcher, pitches in
// order and how it ended. Window-free; lines of UTF-8 text.
#pragma once

#include "log/pitch_log.h"

#include <string>
#include <vector>

namespace pitch {

std::vector<std::string> batters_record(const PitchLog& log);

// How the plate appearance whose last pitch is `i` ended ("三振", "四壞球保送", "外野安打", "打席中").
std::string appearance_ending(const PitchLog& log, int i);
// The same from its last pitch and the count before it; `under_way` when nothing followed that pitch yet.
std::string appearance_ending(const PitchRecord& last, std::int32_t strikes_before, std::int32_t balls_before,
                              bool under_way);

} // namespace pitch
