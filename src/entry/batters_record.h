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

} // namespace pitch
