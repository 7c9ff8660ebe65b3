// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/workload.h"

#include "text/csv.h"
#include "text/dates.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <stdexcept>

namespace pitch {
namespace {

// The day a date names; throws std::invalid_argument when it names none.
std::chrono::sys_days day_of(const std::string& date) {
    const std::optional<std::chrono::year_month_day> day = parse_date(date);
    if (!day)
        throw std::invalid_argument("not a date: " + date);
    return std::chrono::sys_days{*day};
}

long day_number(const std::string& date) {
    return day_of(date).time_since_epoch().count();
}

std::string date_of(long n) {
    return date_text(std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{n}}});
}

// A pitcher's day with its date as a day number.
struct Day {
    // Points into the caller's rows; when rows are merged, the first one's birth date is the one
    // used.
    const PitcherDay* first; // the day's first row: its pitcher, date, birth date
    long n = 0;
    std::string level; // of the day's last game
    int pitches = 0, games = 0, first_game = 0;
};

// Each pitcher's days on or before the day numbered `last`, in date order, the rows of one date merged
// as that day's games.
std::map<std::string_view, std::vector<Day>> days_by_pitcher(std::span<const PitcherDay> days, long last) {
    std::map<std::string_view, std::vector<PitcherDay const*>> rows;
    for (const PitcherDay& d : days)
        if (parse_date(d.date))
            rows[d.pitcher].push_back(&d);
    std::map<std::string_view, std::vector<Day>> out;
    for (auto& [name, list] : rows) {
        std::stable_sort(list.begin(), list.end(),
                         [](const PitcherDay* a, const PitcherDay* b) { return a->date < b->date; });
        std::vector<Day> merged;
        for (const PitcherDay* d : list) {
            const long n = day_number(d->date);
            if (n > last)
                break;
            const int first_game = d->games > 1 ? d->first_game_pitches : d->pitches;
            if (merged.empty() || merged.back().n != n) {
                merged.push_back({d, n, d->level, d->pitches, d->games, first_game});
                continue;
            }
            Day& kept = merged.back();
            kept.pitches += d->pitches;
            kept.games += d->games;
            kept.level = d->level; // a later game of the day
        }
        if (!merged.empty())
            out.emplace(name, std::move(merged));
    }
    return out;
}

// Where a pitcher stands on the day numbered `on`, from his days up to it.
struct Standing {
    long eligible = 0;        // the first day he may pitch, from every day
    long eligible_before = 0; // the same from the days before `on` alone
    RestReason reason, reason_before;
    int consecutive = 0, pitches_7_days = 0;
};

// Needs the days in date order with none after `on`; eligible is the latest day that any of them
// asks for.
Standing standing(std::span<const Day> days, long on, const RulesChoice& rules) {
    Standing s;
    // Lower than any real day, so with no day before `on` eligible_before stays below `on` and
    // bars nothing.
    s.eligible = s.eligible_before = std::numeric_limits<long>::min();
    long previous = std::numeric_limits<long>::min();
    for (const Day& d : days) {
        // Each day is judged by the table for its own level and his age then, so one pitcher's
        // days may fall under different tables.
        const RestRules& table = rules.for_day(d.level, d.first->birth_date, d.first->date);
        // Days 10, 11 and 13 give runs of 1, 2 and 1. With table.consecutive at 3, the run of 2 on
        // day 11 bars day 12, so he may pitch from day 13.
        s.consecutive = d.n == previous + 1 ? s.consecutive + 1 : 1;
        previous = d.n;
        // The window includes `on`: for day 20 it takes days 14 to 20.
        if (d.n > on - 7)
            s.pitches_7_days += d.pitches;
        const auto later = [&](long day, RestReason why) {
            // Strictly later, so on a tie the reason found first stays; for one day, rest is tried
            // before consecutive days.
            if (day > s.eligible) {
                s.eligible = day;
                s.reason = std::move(why);
            }
        };
        // Three rest days after day 100 cover 101 to 103, so he may pitch from 104.
        later(d.n + rest_days(table, d.pitches) + 1, {RestReason::Kind::rest, d.first->date, d.pitches, 0});
        // After the days in a row the table allows but one, the next day is not allowed.
        if (table.consecutive > 0 && s.consecutive >= table.consecutive - 1)
            later(d.n + 2, {RestReason::Kind::consecutive, {}, 0, table.consecutive});
        // Copied after each day before `on`, so the last copy covers all of those days and leaves
        // out what was pitched on `on` itself.
        if (d.n < on) {
            s.eligible_before = s.eligible;
            s.reason_before = s.reason;
        }
    }
    return s;
}

// `days` must not be empty, and its last entry is his last day up to `on`.
WorkloadRow row_of(std::string_view name, std::span<const Day> days, long on, const RulesChoice& rules) {
    const Day& last = days.back();
    const RestRules& table = rules.for_day(last.level, last.first->birth_date, last.first->date);
    const Standing s = standing(days, on, rules);
    WorkloadRow r;
    r.pitcher = std::string(name);
    r.last_date = last.first->date;
    r.last_day_pitches = last.pitches;
    r.rest_days = rest_days(table, last.pitches);
    r.eligible_on = date_of(s.eligible);
    // A second game that day, where his table allows one after the first game's count.
    const bool second_game_today =
        last.n == on && last.games == 1 && s.eligible_before <= on && second_game_allowed(table, r.rest_days);
    // Having pitched on `on` with no rest asked, he is eligible from on + 1, so only the
    // second-game exception can let him pitch again that day.
    r.may_pitch = on >= s.eligible || second_game_today;
    r.pitches_7_days = s.pitches_7_days;
    r.consecutive_days = s.consecutive;
    // eligible_on is filled either way, but the reason stays none for a pitcher who may pitch.
    if (!r.may_pitch)
        r.reason = s.reason;
    // The first game's count decides, not the day's sum: after 30 and 25 pitches the table is
    // asked about 30, not 55.
    r.second_game = last.games > 1 && !second_game_allowed(table, rest_days(table, last.first_game));
    // If he pitched on on - 1, even one rest day would put him off until on + 1, so being allowed
    // on `on` means his rest was 0 days.
    r.zero_band_only = r.may_pitch && has_rules(table) && last.n >= on - 1;
    return r;
}

} // namespace

std::string date_after(const std::string& date, int days) {
    return date_text(std::chrono::year_month_day{day_of(date) + std::chrono::days{days + 1}});
}

std::vector<WorkloadRow> workload(std::span<const PitcherDay> days, const std::string& date,
                                  const RulesChoice& rules) {
    // Read first, so a bad date throws before any row is built.
    const long on = day_number(date);
    std::vector<WorkloadRow> rows;
    for (const auto& [name, list] : days_by_pitcher(days, on))
        rows.push_back(row_of(name, list, on, rules));
    return rows;
}

std::string reason_text(const RestReason& reason) {
    switch (reason.kind) {
    case RestReason::Kind::rest:
        return "rest after " + reason.date + " (" + std::to_string(reason.pitches) + ")";
    case RestReason::Kind::consecutive:
        return std::to_string(reason.days) + " consecutive days";
    case RestReason::Kind::none:
        break;
    }
    return {};
}

std::string reason_chinese(const RestReason& reason) {
    switch (reason.kind) {
    case RestReason::Kind::rest:
        return reason.date + " 投 " + std::to_string(reason.pitches) + " 球後的休息";
    case RestReason::Kind::consecutive:
        return "不可連續出賽 " + std::to_string(reason.days) + " 天";
    case RestReason::Kind::none:
        break;
    }
    return {};
}

// may_pitch, second_game and zero_band_only are not written; an empty reason marks a pitcher who
// may pitch.
std::string workload_csv(const std::vector<WorkloadRow>& rows) {
    std::string csv = csv_row({"pitcher", "last_date", "last_day_pitches", "rest_days", "eligible_on",
                               "pitches_7_days", "consecutive_days", "reason"});
    for (const WorkloadRow& r : rows)
        csv += csv_row({r.pitcher, r.last_date, std::to_string(r.last_day_pitches),
                        std::to_string(r.rest_days), r.eligible_on, std::to_string(r.pitches_7_days),
                        std::to_string(r.consecutive_days), reason_text(r.reason)});
    return csv;
}

std::optional<std::string> rest_warning(const std::string& pitcher, const std::string& date,
                                        std::span<const PitcherDay> days, const RulesChoice& rules) {
    const long on = day_number(date);
    const auto by_pitcher = days_by_pitcher(days, on);
    const auto it = by_pitcher.find(pitcher);
    if (it == by_pitcher.end())
        return std::nullopt;
    const std::vector<Day>& list = it->second;
    const Standing s = standing(list, on, rules);
    // Only the days before `on` count here, as games on the date itself are judged below. Eligible
    // on day 104 means resting up to 103, hence the - 1.
    if (s.eligible_before > on) {
        std::string text = pitcher + " 需休息至 " + date_of(s.eligible_before - 1);
        if (s.reason_before.kind == RestReason::Kind::consecutive)
            text += "（" + reason_chinese(s.reason_before) + "）";
        return text;
    }
    // The other games of that day: this one would be the next.
    const Day& last = list.back();
    // After two games that day another is always warned of; after one, the table decides from that
    // game's pitches. A table without rules gives no warning.
    if (last.n == on) {
        const RestRules& table = rules.for_day(last.level, last.first->birth_date, last.first->date);
        if (has_rules(table) &&
            (last.games > 1 || !second_game_allowed(table, rest_days(table, last.pitches))))
            return pitcher + " 同日第二場";
    }
    return std::nullopt;
}

} // namespace pitch
