// SPDX-License-Identifier: GPL-3.0-or-later
// Pitcher workload: from the days each pitcher pitched, when he last pitched, the rest his table asks
// for after that day, and whether he may pitch on a chosen date. Plain C++.
#pragma once

#include "season/rest_rules.h"
#include "season/season_rows.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pitch {

// What keeps a pitcher off until eligible_on.
struct RestReason {
    enum class Kind { none, rest, consecutive };
    Kind kind = Kind::none;
    std::string date; // rest: the day whose pitches ask for it
    int pitches = 0;  // rest: that day's pitches
    int days = 0;     // consecutive: the days in a row the table never allows

    bool operator==(const RestReason&) const = default;
};

struct WorkloadRow {
    std::string pitcher;
    std::string last_date; // his last day pitched on or before the chosen date
    int last_day_pitches = 0;
    int rest_days = 0; // what his last day asks for
    // The latest of every day's date + its rest + 1, and of the day after the last day in a row the table
    // allows: a day of rest keeps him off the next day.
    std::string eligible_on;
    bool may_pitch = false;   // the chosen date is on or after eligible_on
    int pitches_7_days = 0;   // on the 7 days ending on the chosen date
    int consecutive_days = 0; // the days in a row he pitched, ending on last_date
    RestReason reason;        // what sets eligible_on; none when he may pitch on the chosen date
    bool second_game = false; // on last_date he pitched in a second game that his table does not allow
    // He may pitch on the chosen date only because his last day, the day before or that date itself, was
    // within the table's 0-day band.
    bool zero_band_only = false;

    bool operator==(const WorkloadRow&) const = default;
};

// One row per pitcher with a day on or before `date` (YYYY-MM-DD, a date as parse_date reads one),
// ordered by name (byte order of the UTF-8 names). A day counts by its games' date, so a game that runs past
// midnight counts on the day it began. Rows of one pitcher and date are games of that day, summed; the
// day's level (or the boy's age) picks his table. Throws std::invalid_argument when `date` is not a
// calendar date.
std::vector<WorkloadRow> workload(std::span<const PitcherDay> days, const std::string& date,
                                  const RulesChoice& rules);

// The reason as the CSV says it: "rest after 2026-12-05 (70)", "3 consecutive days", or empty; and as the
// window says it, in Chinese.
std::string reason_text(const RestReason& reason);
std::string reason_chinese(const RestReason& reason);

// The rows as UTF-8 CSV, RFC 4180 (CR LF line ends), with the header
// "pitcher,last_date,last_day_pitches,rest_days,eligible_on,pitches_7_days,consecutive_days,reason"; no
// byte-order mark.
std::string workload_csv(const std::vector<WorkloadRow>& rows);

// The day after `date` plus `days` more: "2026-12-31" + 1 gives "2027-01-02". The date must be a
// calendar date.
std::string date_after(const std::string& date, int days);

// Whether `pitcher` must still rest on `date`, from his days up to it (the game under way left out):
// "陳大同 需休息至 2026-12-18" (his last day of rest, with why), "陳大同 同日第二場" when he already pitched
// in another game that day and his table does not allow a second, or nothing.
std::optional<std::string> rest_warning(const std::string& pitcher, const std::string& date,
                                        std::span<const PitcherDay> days, const RulesChoice& rules);

} // namespace pitch
