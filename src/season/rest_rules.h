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
    std::vector<RestBand> bands; // up_to rising; none: no rest is ever required

    bool operator==(const RestRules&) const = default;
};

// The days of rest after `pitches` in a day: the first band that holds them; above the last band (a day
// over the maximum), the last band's rest.
int rest_days(const RestRules& rules, int pitches);

// The built-in tables, in age order, then "none".
const std::vector<RestRules>& builtin_rules();
bool is_builtin(std::string_view name);

// A table as a line of text: "max 85; 20:0 35:1 50:2 65:3 85:4", each band its top pitch count and the
// days of rest. Without "max N;" (or with "max 0;") there is no maximum.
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

    bool operator==(const RestSettings&) const = default;
};

// Which table a pitcher's day falls under.
class RulesChoice {
  public:
    // One table for every level (the command line's choice).
    explicit RulesChoice(RestRules all);
    // The table of each level the settings name, the fallback for the others. A name no table has any
    // longer counts as the fallback, and a fallback no table has as "none".
    explicit RulesChoice(const RestSettings& settings);

    const RestRules& for_level(std::string_view level) const;

  private:
    RestRules fallback_;
    std::vector<std::pair<std::string, RestRules>> levels_;
};

} // namespace pitch
