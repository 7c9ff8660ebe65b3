// SPDX-License-Identifier: GPL-3.0-or-later
// The rest rules as the settings file keeps them, and the check the main window runs when a pitcher
// comes in.
#pragma once

#include "season/rest_rules.h"
#include "season/season_rows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pitch {

// The tables of one's own and the choice per level, as last stored (no own table, every level "none",
// before they ever were). A stored table whose text no longer reads is left out.
RestSettings stored_rest_settings();
void store_rest_settings(const RestSettings& settings);

// Every pitcher's days on or before a date, the game of the given identity (the one under way) left out.
using DaysSource =
    std::function<std::vector<PitcherDay>(const std::string& up_to_date, const std::string& except_game)>;

// Whether a pitcher must still rest on a date (YYYY-MM-DD), or already pitched in another game that day,
// by the stored choice of tables over the days that `days` gives: the warning text, or nothing.
using RestCheck = std::function<std::optional<std::string>(const std::string& pitcher,
                                                           const std::string& date, const std::string& game)>;
RestCheck rest_check(DaysSource days);

// How many pitches a pitcher may still throw in a game of a level on a date: the daily maximum of his
// day's table less what he threw in the other games of that date (never below 0), or nothing where the
// table sets no maximum.
using DayLimit = std::function<std::optional<int>(const std::string& pitcher, const std::string& date,
                                                  const std::string& level, const std::string& game)>;
DayLimit day_limit(DaysSource days);

} // namespace pitch
