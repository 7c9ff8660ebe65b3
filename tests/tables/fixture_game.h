// SPDX-License-Identifier: GPL-3.0-or-later
// A short game that gives every pitch table something to list or to leave out.
#pragma once

#include "log/pitch_log.h"

namespace pitch::testing {

// 21 pitches over four innings:
//  - pitcher 1 "王建民": a foul at two strikes (4), a hit (5), a swing and miss (6), a hit by pitch
//    recorded as a ball (7), intentional balls at 0-0 (8) and 1-1 (10), a foul bunt (11), a failed bunt
//    (12) and a double play (13) that ends the first inning;
//  - pitcher 2 with an empty name: a sacrifice fly (15), a caught fly (16), a ball (17), a runner out
//    that ends the second inning in the middle of batter 7's at-bat, an intentional ball (18) and a
//    triple play (19);
//  - pitcher 3 throws no pitch; pitcher 4 "郭泓志": a home run (20) and a bunted infield hit (21).
void play_fixture_game(PitchLog& log);

} // namespace pitch::testing
