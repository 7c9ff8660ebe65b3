// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windows of the figures that span games get their rows: the season library's queries,
// handed over as functions so that the windows know nothing of the database. An empty function gives
// no rows.
#pragma once

#include "season/roster.h"
#include "season/season_rows.h"

#include <functional>
#include <string>
#include <vector>

namespace pitch {

struct SeasonSources {
    // Every day of every pitcher on or before a date (YYYY-MM-DD) that can still count on it under the
    // stored rest rules (see Library::pitcher_days_that_count).
    std::function<std::vector<PitcherDay>(const std::string& up_to_date)> pitcher_days;
    // The pitchers' and opponents' names in the library.
    std::function<std::vector<std::string>()> pitchers;
    std::function<std::vector<std::string>()> opponents;
    // One pitcher's pitches in the games the filter keeps.
    std::function<std::vector<SeasonPitch>(const std::string& pitcher, const SeasonFilter&)> season_pitches;
    // The games stored without a date.
    std::function<std::vector<UndatedGame>()> undated_games;
    // The roster, and a player added or changed (under his former name when given): why not, or empty.
    std::function<std::vector<RosterPlayer>()> roster;
    std::function<std::string(const RosterPlayer&, const std::string& old_name)> put_player;
};

} // namespace pitch
