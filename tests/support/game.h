// SPDX-License-Identifier: GPL-3.0-or-later
// Building games for tests from the entry operations, as the observer would enter them.
#pragma once

#include "entry/pitch_entry.h"
#include "log/pitch_log.h"

#include <string>

namespace pitch::testing {

// A pitch given by its six codes (type, location, strike/ball, batter status, direction,
// trajectory); direction and trajectory default to "無".
inline PitchInput P(int ball, int pos, int gb, int player, int bp = 1, int bf = 1) {
    PitchInput in;
    in.ball = ball;
    in.pos = pos;
    in.gb = gb;
    in.player = player;
    in.bp = bp;
    in.bf = bf;
    return in;
}

// The same pitch with the pitcher's name and hand as the name box and hand group hold them.
inline PitchInput named(PitchInput in, std::string name, int hand = 2) {
    in.name = std::move(name);
    in.hand = hand;
    return in;
}

// Records the pitch and aborts the test program if the entry is refused: a fixture must be valid.
void play(PitchLog& log, const PitchInput& in);

// Records the pitch, then calls the next batter if it ended the at-bat.
void play_and_next(PitchLog& log, const PitchInput& in);

} // namespace pitch::testing
