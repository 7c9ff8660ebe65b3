// SPDX-License-Identifier: GPL-3.0-or-later
// A pitcher's figures over many games: what the panel shows for one game, plus the games he pitched
// in and his pitch mix in the five count situations. Plain C++.
#pragma once

#include "log/codes.h"
#include "reports/count_situation.h"
#include "reports/pitcher_figures.h"
#include "reports/pitcher_line.h"
#include "reports/pitcher_speed.h"
#include "season/season_rows.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace pitch {

// A pitcher's one game: its date, his pitches and strikes, and his line.
struct GameLine {
    std::string game_id, date;
    int pitches = 0, strikes = 0;
    PitcherLine line;
};

struct SeasonTotals {
    PitcherFigures figures; // name, hand (of his last pitch), pitches, strikes ... and the splits
    int games = 0;          // distinct games
    // Pitches by situation (first pitch, ahead, behind, even, full count) and pitch type code - 1; an
    // intentional ball is in no situation.
    std::array<std::array<int, labels::ball.size()>, kSituations> mix{};
    PitcherLine line;                                     // his line over all the games
    std::array<SpeedTally, labels::ball.size()> speeds{}; // measured speeds by pitch type code - 1
    std::vector<GameLine> game_lines;                     // and in each game, in the rows' order
};

// One entry per pitcher of the rows, ordered by name. A batter is one plate appearance of a game (its
// game and batter number); a first pitch is one thrown at 0-0.
std::vector<SeasonTotals> season_totals(std::span<const SeasonPitch> rows);

// The totals as UTF-8 CSV (RFC 4180, CR LF; without the byte-order mark the file adds): a header, then
// one row per pitcher with his figures, his locations and his pitch mix by situation.
std::string season_csv(const std::vector<SeasonTotals>& totals);

} // namespace pitch
