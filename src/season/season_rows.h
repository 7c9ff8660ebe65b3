// SPDX-License-Identifier: GPL-3.0-or-later
// What the season library hands to the analyses that span games: the days a pitcher pitched, and the
// pitches of chosen games. Plain data; the library fills it, the workload and season totals read it.
#pragma once

#include "log/pitch_log.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pitch {

// One pitcher on one calendar day: his pitches summed over that day's games.
struct PitcherDay {
    std::string pitcher; // his name as the games hold it (UTF-8)
    std::string date;    // YYYY-MM-DD
    std::string level;   // the level of that day's last game ("U12"), empty where not given
    int pitches = 0;
    int games = 1;              // the games he pitched in that day
    int first_game_pitches = 0; // his pitches in the first of them, where there were two or more
    std::string birth_date{};   // YYYY-MM-DD from the roster, empty where not known

    bool operator==(const PitcherDay&) const = default;
};

// A game stored without a date: it is on no day, so the workload lists it apart.
struct UndatedGame {
    std::string source;                                // its game file
    std::string opponent;                              // as the game names it
    std::vector<std::pair<std::string, int>> pitchers; // each pitcher with his pitches, by name

    bool operator==(const UndatedGame&) const = default;
};

// The games a season figure is taken over; an empty field does not narrow the choice.
struct SeasonFilter {
    std::string from, to; // YYYY-MM-DD, both ends included
    std::string opponent;
};

// One pitch of a game in the library, with what a figure over many games needs of its game.
struct SeasonPitch {
    std::string game_id;         // the game's identity: pitches of one game share it
    std::string date;            // the game's date
    std::string pitcher;         // his name
    std::int32_t hand = 0;       // 1 left, 2 right
    std::int32_t batter = 0;     // the game's plate appearance number
    std::int32_t count_code = 0; // as the pitch log keeps it
    std::int32_t strikes_before = 0, balls_before = 0;
    char bats = 0; // the side the batter batted from, 'L' or 'R'; 0 where unknown
    PitchRecord rec;
    int outs = 0;         // outs recorded from this pitch until the game's next pitch (for his line)
    std::int32_t kmh = 0; // its speed in whole km/h; 0 where none was taken

    bool operator==(const SeasonPitch&) const = default;
};

} // namespace pitch
