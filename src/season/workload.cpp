#include "season/workload.h"

#include "entry/batters.h"
#include "text/csv.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

namespace pitch {
namespace {

std::chrono::year_month_day parse_date(const std::string& date) {
    if (!date_problem(date).empty())
        throw std::invalid_argument("not a date: " + date);
    const int y = std::stoi(date.substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

std::string two_digits(unsigned v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

std::string date_text(std::chrono::year_month_day ymd) {
    return std::to_string(static_cast<int>(ymd.year())) + '-' +
           two_digits(static_cast<unsigned>(ymd.month())) + '-' +
           two_digits(static_cast<unsigned>(ymd.day()));
}

// Each pitcher's last day before `date` (on it too when `on_date`), its pitches summed.
std::map<std::string, PitcherDay> last_days(std::span<const PitcherDay> days, const std::string& date,
                                            bool on_date) {
    std::map<std::string, PitcherDay> last;
    for (const PitcherDay& d : days) {
        if (d.date > date || (d.date == date && !on_date) || !date_problem(d.date).empty())
            continue;
        auto [it, fresh] = last.try_emplace(d.pitcher, d);
        PitcherDay& kept = it->second;
        if (fresh || d.date > kept.date)
            kept = d;
        else if (d.date == kept.date) {
            kept.pitches += d.pitches;
            kept.level = d.level;
        }
    }
    return last;
}

WorkloadRow row_of(const PitcherDay& day, const std::string& date, const RulesChoice& rules) {
    WorkloadRow r{day.pitcher, day.date, day.pitches, rest_days(rules.for_level(day.level), day.pitches),
                  {},          false};
    r.eligible_on = date_after(day.date, r.rest_days);
    r.may_pitch = date >= r.eligible_on; // dates written YYYY-MM-DD sort as the calendar does
    return r;
}

} // namespace

std::string date_after(const std::string& date, int days) {
    const std::chrono::sys_days day{parse_date(date)};
    return date_text(std::chrono::year_month_day{day + std::chrono::days{days + 1}});
}

std::vector<WorkloadRow> workload(std::span<const PitcherDay> days, const std::string& date,
                                  const RulesChoice& rules) {
    parse_date(date);
    std::vector<WorkloadRow> rows;
    for (const auto& [name, day] : last_days(days, date, true))
        rows.push_back(row_of(day, date, rules));
    return rows;
}

std::string workload_csv(const std::vector<WorkloadRow>& rows) {
    std::string csv = csv_row({"pitcher", "last_date", "last_day_pitches", "rest_days", "eligible_on"});
    for (const WorkloadRow& r : rows)
        csv += csv_row({r.pitcher, r.last_date, std::to_string(r.last_day_pitches),
                        std::to_string(r.rest_days), r.eligible_on});
    return csv;
}

std::optional<std::string> rest_warning(const std::string& pitcher, const std::string& date,
                                        std::span<const PitcherDay> days, const RulesChoice& rules) {
    parse_date(date);
    const std::map<std::string, PitcherDay> last = last_days(days, date, false);
    const auto it = last.find(pitcher);
    if (it == last.end())
        return std::nullopt;
    const WorkloadRow r = row_of(it->second, date, rules);
    if (r.may_pitch)
        return std::nullopt;
    return pitcher + " 需休息至 " + date_after(r.eligible_on, -2);
}

} // namespace pitch
