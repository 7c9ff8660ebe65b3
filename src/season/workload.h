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

struct WorkloadRow {
    std::string pitcher;
    std::string last_date; // his last day pitched on or before the chosen date
    int last_day_pitches = 0;
    int rest_days = 0;
    std::string eligible_on; // last_date + rest_days + 1: a day of rest keeps him off the next day
    bool may_pitch = false;  // the chosen date is on or after eligible_on

    bool operator==(const WorkloadRow&) const = default;
};

// One row per pitcher with a day on or before `date` (YYYY-MM-DD, a calendar date: see date_problem),
// ordered by name (byte order of the UTF-8 names). A day counts by its games' date, so a game that runs past
// midnight counts on the day it began. Rows of one pitcher and date are summed; the day's level picks his
// table. Throws std::invalid_argument when `date` is not a calendar date.
std::vector<WorkloadRow> workload(std::span<const PitcherDay> days, const std::string& date,
                                  const RulesChoice& rules);

// The rows as UTF-8 CSV, RFC 4180 (CR LF line ends), with the header
// "pitcher,last_date,last_day_pitches,rest_days,eligible_on"; no byte-order mark.
std::string workload_csv(const std::vector<WorkloadRow>& rows);

// The day after `date` plus `days` more: "2026-12-31" + 1 gives "2027-01-02". The date must be a
// calendar date.
std::string date_after(const std::string& date, int days);

// Whether `pitcher` must still rest on `date`, from his days before it (a day on that date may be the
// game under way itself): "陳大同 需休息至 2026-12-18" (his last day of rest), or nothing.
std::optional<std::string> rest_warning(const std::string& pitcher, const std::string& date,
                                        std::span<const PitcherDay> days, const RulesChoice& rules);

} // namespace pitch
