// SPDX-License-Identifier: GPL-3.0-or-later
// Rest rules: how many days a pitcher must rest after a day's pitches, by tables of pitch bands. The
// published youth guidelines are built in; a club adds tables of its own as a line of text. Plain C++.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pitch {

// Up to `up_to` pitches in a day (and above the band before), `rest_days` days of rest.
struct RestBand {
    int up_to = 0;
    int rest_days = 0;

    bool operator==(const RestBand&) const = default;
};

struct RestRules {
    std::string name;
    int daily_max = 0;           // pitches a day at most; 0 for no maximum
    std::vector<RestBand> bands; // up_to rising; none: no rest is ever required, and no rule applies
    int consecutive = 0;         // this many days in a row are never allowed; 0 for no such limit
    // A second game on one day is allowed only when the first game's count asks for at most this many
    // days of rest; -1: never.
    int second_game_if_rest = -1;

    bool operator==(const RestRules&) const = default;
};

// The days of rest after `pitches` in a day: the first band that holds them; above the last band (a day
// over the maximum), the last band's rest.
int rest_days(const RestRules& rules, int pitches);

// The built-in tables, in age order, then "none".
const std::vector<RestRules>& builtin_rules();
bool is_builtin(std::string_view name);

// Whether the table asks anything at all ("none" does not).
bool has_rules(const RestRules& rules);
// Whether a pitcher whose first game of a day asked for `first_game_rest` days may pitch a second game.
bool second_game_allowed(const RestRules& rules, int first_game_rest);

// A table as a line of text: "max 85; consecutive 3; 20:0 35:1 50:2 65:3 85:4", each band its top pitch
// count and the days of rest. Without "max N;" (or with "max 0;") there is no maximum; without
// "consecutive N;" no limit on days in a row; without "second_game_if_rest N;" no second game on a day.
std::string rules_text(const RestRules& rules);

// A table read from its text, or why it cannot be (in Chinese, for the settings dialog).
struct ParsedRules {
    std::optional<RestRules> rules;
    std::string problem;
};
ParsedRules parse_rules(std::string_view name, std::string_view text);

// Why a name cannot name a table of one's own (empty, taken by a built-in table, too long), or empty.
std::string rules_name_problem(std::string_view name);

// A table by name among the built-in ones and `own`; an unknown name gives an error that names it and
// lists every known name.
struct RulesLookup {
    std::optional<RestRules> rules;
    std::string error;
};
RulesLookup rules_by_name(std::string_view name, std::span<const RestRules> own = {});

// What the settings hold: the tables of one's own, the table of each level and of every other level.
struct RestSettings {
    std::vector<RestRules> own;
    std::vector<std::pair<std::string, std::string>> levels; // level, table name
    std::string fallback = "none";
    // How a boy's age is taken where his birth date is known: on the game's day (empty), or on a day of
    // the game's year ("08-31"), as a league counts its ages.
    std::string age_on;

    bool operator==(const RestSettings&) const = default;
};

// A boy's age in whole years on `date` (YYYY-MM-DD), or on `age_on` ("MM-DD") of that date's year when
// given; nothing when a date does not read.
std::optional<int> age_on(const std::string& birth_date, const std::string& date,
                          const std::string& age_on = {});
// The built-in table of an age: the band that holds it, the youngest band below it, the oldest above.
const RestRules& rules_for_age(int age);
// Whether an "MM-DD" names a day of the year (02-29 not: most years lack it).
bool valid_age_day(const std::string& month_day);

// Which table a pitcher's day falls under.
class RulesChoice {
  public:
    // One table for every level (the command line's choice).
    explicit RulesChoice(RestRules all);
    // The table of each level the settings name, the fallback for the others. A name no table has any
    // longer counts as the fallback, and a fallback no table has as "none".
    explicit RulesChoice(const RestSettings& settings);

    const RestRules& for_level(std::string_view level) const;
    // A day's table: by the boy's age on `date` where his birth date is known (the built-in table of his
    // age band), else by the game's level. The one table of the command line's choice stays.
    const RestRules& for_day(std::string_view level, const std::string& birth_date,
                             const std::string& date) const;
    // How many days before a pitcher's last day can still change where he stands: the longest rest any
    // table of this choice asks, its longest limit of days in a row, and a week for the week's pitches.
    int days_that_count() const;

  private:
    bool one_table_ = false;
    std::string age_on_;
    RestRules fallback_;
    std::vector<std::pair<std::string, RestRules>> levels_;
};

} // namespace pitch
