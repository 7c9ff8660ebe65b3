// SPDX-License-Identifier: GPL-3.0-or-later
// The full game every benchmark measures: 999 pitches over 19 pitchers, every batter status and count.
#pragma once

#include "entry/game.h"
#include "log/pitch_log.h"

#include <memory>
#include <vector>

namespace pitch::bench {

inline constexpr int kPitchesPerPitcher = 53; // 19 pitchers share the 999 pitches

// Records the game from an empty log through the entry operations, as an observer would, bringing in
// the next pitcher every `per_pitcher` pitches (while pitcher numbers last).
std::unique_ptr<PitchLog> full_game(int per_pitcher = kPitchesPerPitcher);

// The same game as the actions an observer enters (for a game file of it).
std::vector<Action> full_game_actions(int per_pitcher = kPitchesPerPitcher);

// The game, recorded once for the whole benchmark program.
const PitchLog& game();

// Whether the game gives every report something to show (or the figures would flatter the code); says
// what it holds on standard error.
bool check_game(const PitchLog& log);

} // namespace pitch::bench
