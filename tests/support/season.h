// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the season library built for tests, as its queries would give them.
#pragma once

#include "log/codes.h"
#include "season/season_rows.h"

#include <string>

namespace pitch::testing {

// A pitch of a right-hander thrown at `strikes`-`balls` to plate appearance `batter` of `game`; its count
// code as the log keeps it (0 for an intentional ball).
inline SeasonPitch season_pitch(const std::string& game, const std::string& date, const std::string& pitcher,
                                std::int32_t batter, int strikes, int balls, char bats, PitchRecord rec) {
    SeasonPitch p;
    p.game_id = game;
    p.date = date;
    p.pitcher = pitcher;
    p.hand = 2;
    p.batter = batter;
    p.strikes_before = strikes;
    p.balls_before = balls;
    p.count_code = rec.gb == gb_code::intentional ? 0 : count_situation_code(strikes, balls);
    p.bats = bats;
    p.rec = rec;
    return p;
}

} // namespace pitch::testing
