// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/rest_rules.h"

#include "text/dates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace pitch {
namespace {

// Reads, writes and looks up tables of rest rules, and picks the one that governs a pitcher's day.
// A club's line of text goes through parse_rules() into a RestRules, and rules_text() writes it
// back in the same grammar. RulesChoice resolves the table names of the settings once, when built,
// then answers by age or by level. The lookups in rest_days() rely on the order of the bands that
// parse_rules() enforces, and rules_for_age() on the order of the built-in tables.
constexpr int kMaxPitchesADay = 999, kMaxRestDays = 30, kMaxConsecutive = 30;
constexpr std::size_t kMaxNameBytes = 60;

// The published figures: the daily maximum, the top of each band with its days of rest; three days in a
// row are never allowed, nor two games on one day.
const std::vector<RestRules> kBuiltin = {
    {"pitchsmart-7-8", 50, {{20, 0}, {35, 1}, {50, 2}}, 3, -1},
    {"pitchsmart-9-10", 75, {{20, 0}, {35, 1}, {50, 2}, {65, 3}, {75, 4}}, 3, -1},
    {"pitchsmart-11-12", 85, {{20, 0}, {35, 1}, {50, 2}, {65, 3}, {85, 4}}, 3, -1},
    {"pitchsmart-13-14", 95, {{20, 0}, {35, 1}, {50, 2}, {65, 3}, {95, 4}}, 3, -1},
    {"pitchsmart-15-16", 95, {{30, 0}, {45, 1}, {60, 2}, {75, 3}, {95, 4}}, 3, -1},
    {"pitchsmart-17-18", 105, {{30, 0}, {45, 1}, {60, 2}, {80, 3}, {105, 4}}, 3, -1},
    {"pitchsmart-19-22", 120, {{30, 0}, {45, 1}, {60, 2}, {80, 3}, {105, 4}, {120, 5}}, 3, -1},
    {"none", 0, {}, 0, -1},
};

// The clauses before the bands, each "word N;": where it goes and its range.
struct Clause {
    std::string_view word;
    // One member pointer serves both directions: parse_rules() stores the number through it and
    // rules_text() reads it back, so a clause added to the list below is read and written alike.
    int RestRules::*field;
    int least, most;
    const char* example; // for the refusal
};
// The order here is the order in which rules_text() writes the clauses; parse_rules() takes them
// in any order.
constexpr Clause kClauses[] = {
    {"max", &RestRules::daily_max, 0, kMaxPitchesADay,
     "每日上限寫成 max 球數; 例如 max 85;（0 為不設上限）。"},
    {"consecutive", &RestRules::consecutive, 0, kMaxConsecutive,
     "連續天數寫成 consecutive 天數; 例如 consecutive 3;（不可連續投這麼多天，0 為不設限）。"},
    {"second_game_if_rest", &RestRules::second_game_if_rest, 0, kMaxRestDays,
     "同日第二場寫成 second_game_if_rest 天數; 例如 second_game_if_rest 0;"
     "（第一場的球數只需休息這麼多天時才可投第二場）。"},
};

// The cast matters where char is signed: the bytes of Chinese text in UTF-8 are then negative, and
// std::isspace is undefined for such values.
bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The result is a view into the caller's characters, valid only as long as they are; a text of
// blanks alone becomes empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A whole token as a number from 0 to `most`.
std::optional<int> number(std::string_view s, int most) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing characters such as "85x", and v < 0 refuses the minus sign
    // that from_chars accepts. An empty token fails with an error code.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > most)
        return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    return "「" + std::string(s) + "」";
}

} // namespace

// The bands alone decide. parse_rules() refuses a table without them, so among its tables and the
// built-in ones only "none" has no rules.
bool has_rules(const RestRules& rules) {
    return !rules.bands.empty();
}

// With second_game_if_rest 0, a first game that asks for 0 days allows a second and one that asks
// for 1 does not. The -1 needs its own test, so that it refuses whatever the first game asked.
bool second_game_allowed(const RestRules& rules, int first_game_rest) {
    return !has_rules(rules) ||
           (rules.second_game_if_rest >= 0 && first_game_rest <= rules.second_game_if_rest);
}

// Relies on up_to rising: the first band that reaches the count is the right one. With 20:0 35:1
// 50:2, 35 pitches ask for 1 day, 36 for 2, and 60, above every band, also for 2.
int rest_days(const RestRules& rules, int pitches) {
    if (rules.bands.empty())
        return 0;
    for (const RestBand& b : rules.bands)
        if (pitches <= b.up_to)
            return b.rest_days;
    return rules.bands.back().rest_days;
}

const std::vector<RestRules>& builtin_rules() {
    return kBuiltin;
}

bool is_builtin(std::string_view name) {
    return std::any_of(kBuiltin.begin(), kBuiltin.end(),
                       [name](const RestRules& r) { return r.name == name; });
}

std::string rules_text(const RestRules& rules) {
    std::string text;
    for (const Clause& c : kClauses) {
        const int v = rules.*c.field;
        // Zero means "no limit" for the other clauses and is left out, but for the second game it
        // is a real rule, and -1 is the absent one. Dropping its 0 would turn it into "never" when
        // the text is read again.
        if (v > 0 || (c.field == &RestRules::second_game_if_rest && v == 0)) {
            if (!text.empty())
                text += ' ';
            text.append(c.word).append(" ").append(std::to_string(v)).append(";");
        }
    }
    for (const RestBand& b : rules.bands) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(b.up_to) + ':' + std::to_string(b.rest_days);
    }
    return text;
}

// The all-blank name is tested first, so that it is reported as missing rather than as having
// blanks around it.
std::string rules_name_problem(std::string_view name) {
    if (trimmed(name).empty())
        return "規則表要有名字。";
    if (trimmed(name) != name)
        return "名字的前後不能有空白。";
    // Counted in bytes, not characters: a common Chinese character takes three in UTF-8, so 20 of
    // them fill the 60.
    if (name.size() > kMaxNameBytes)
        return "名字太長。";
    if (is_builtin(name))
        return quoted(name) + "是內建規則表的名字。";
    return {};
}

// Two passes over one shrinking view: clauses while the text begins with a letter, then bands to
// the end. The first problem ends the reading, so a result holds either a table or a message.
ParsedRules parse_rules(std::string_view name, std::string_view text) {
    if (std::string problem = rules_name_problem(name); !problem.empty())
        return {std::nullopt, problem};
    // These values stand for clauses left out: no maximum, no limit on days in a row, no second
    // game.
    RestRules rules{std::string(name), 0, {}, 0, -1};
    text = trimmed(text);
    // A digit ends the clauses. A clause written after a band is therefore read as a band and
    // refused for want of a colon.
    while (!text.empty() && std::isalpha(static_cast<unsigned char>(text.front()))) {
        const auto word_end = std::find_if_not(text.begin(), text.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
        });
        const std::string_view word(text.begin(), word_end);
        const Clause* clause = std::find_if(std::begin(kClauses), std::end(kClauses),
                                            [word](const Clause& c) { return c.word == word; });
        if (clause == std::end(kClauses))
            return {std::nullopt,
                    "無法讀取" + quoted(word) + "：可用的有 max、consecutive、second_game_if_rest。"};
        const std::size_t semicolon = text.find(';');
        const std::string_view value =
            trimmed(text.substr(word.size(), semicolon == std::string_view::npos ? std::string_view::npos
                                                                                 : semicolon - word.size()));
        const std::optional<int> v = number(value, clause->most);
        // "consecutive 1" is refused because one day in a row would already be forbidden, so
        // nobody could ever pitch; 0 remains the way to set no limit.
        if (semicolon == std::string_view::npos || !v || *v < clause->least ||
            (clause->field == &RestRules::consecutive && *v == 1))
            return {std::nullopt, clause->example};
        // A clause given twice is not refused: the later number replaces the earlier one.
        rules.*clause->field = *v;
        text = trimmed(text.substr(semicolon + 1));
    }
    while (!text.empty()) {
        const auto end = std::find_if(text.begin(), text.end(), blank);
        const std::string_view token(text.begin(), end);
        text = trimmed(std::string_view(end, text.end()));
        const std::size_t colon = token.find(':');
        // Without a colon, substr(0, npos) is the whole token, so "20" yields a count here but no
        // rest below, and is refused.
        const std::optional<int> up_to = number(token.substr(0, colon), kMaxPitchesADay);
        const std::optional<int> rest =
            colon == std::string_view::npos ? std::nullopt : number(token.substr(colon + 1), kMaxRestDays);
        if (!up_to || !rest || *up_to == 0)
            return {std::nullopt, "無法讀取" + quoted(token) +
                                      "：每個區間寫成 球數:休息天數，例如 20:0（球數 1 到 " +
                                      std::to_string(kMaxPitchesADay) + "，休息 0 到 " +
                                      std::to_string(kMaxRestDays) + " 天）。"};
        // Equal counts are refused too, since rest_days() would never reach the second of two such
        // bands.
        if (!rules.bands.empty() && *up_to <= rules.bands.back().up_to)
            return {std::nullopt, "球數要由小到大：" + quoted(token) + "在 " +
                                      std::to_string(rules.bands.back().up_to) + " 之後。"};
        if (!rules.bands.empty() && *rest < rules.bands.back().rest_days)
            return {std::nullopt, "投得越多，休息天數不能越少：" + quoted(token) + "。"};
        rules.bands.push_back({*up_to, *rest});
    }
    // Clauses alone do not make a table, as has_rules() would take it for one that asks nothing.
    if (rules.bands.empty())
        return {std::nullopt, "至少要有一個區間，例如 max 85; 20:0 35:1 50:2 65:3 85:4"};
    return {std::move(rules), {}};
}

// Built-in tables are searched first, so one in `own` that shares a name with them is never found.
// The table found is copied into the result.
RulesLookup rules_by_name(std::string_view name, std::span<const RestRules> own) {
    for (std::span<const RestRules> tables : {std::span<const RestRules>(kBuiltin), own})
        for (const RestRules& r : tables)
            if (r.name == name)
                return {r, {}};
    std::string known;
    for (std::span<const RestRules> tables : {std::span<const RestRules>(kBuiltin), own})
        for (const RestRules& r : tables)
            known += (known.empty() ? "" : ", ") + r.name;
    return {std::nullopt, "沒有名為" + quoted(name) + "的休息規則；可用的有：" + known};
}

bool valid_age_day(const std::string& month_day) {
    return parse_date("2001-" + month_day).has_value(); // a common year: no 02-29
}

std::optional<int> age_on(const std::string& birth_date, const std::string& date, const std::string& on) {
    using std::chrono::month_day;
    const std::optional<std::chrono::year_month_day> born = parse_date(birth_date), day = parse_date(date);
    if (!born || !day || (!on.empty() && !valid_age_day(on)))
        return std::nullopt;
    // Only the year and its dash are kept from `date`: "2024-05-10" with "08-31" gives 2024-08-31.
    // A boy born 2012-07-01 is then 12, though 11 on the game's day. The second parse can be
    // dereferenced because valid_age_day() has ruled out 02-29, the one day some years lack.
    const std::chrono::year_month_day when = on.empty() ? *day : *parse_date(date.substr(0, 5) + on);
    // Born on 02-29: a year older on 03-01 of a common year, as the calendar's 02-28 has not reached it.
    const bool had_birthday = month_day{when.month(), when.day()} >= month_day{born->month(), born->day()};
    const int age = (when.year() - born->year()).count() - (had_birthday ? 0 : 1);
    // A birth date after the day counted gives no age, and for_day() then goes by the level.
    return age < 0 ? std::nullopt : std::optional<int>(age);
}

const RestRules& rules_for_age(int age) {
    // The built-in tables by age, each its youngest age; "none" is not one of them.
    constexpr int kYoungest[] = {7, 9, 11, 13, 15, 17, 19};
    // The index into kYoungest is also the index into kBuiltin, so the two must keep the same
    // order. Age 12 passes 9 and 11 but not 13 and stops at k = 2, "pitchsmart-11-12"; k ends at 6
    // at most, short of "none".
    std::size_t k = 0;
    while (k + 1 < std::size(kYoungest) && age >= kYoungest[k + 1])
        ++k;
    return kBuiltin[k];
}

RulesChoice::RulesChoice(RestRules all) : one_table_(true), fallback_(std::move(all)) {}

RulesChoice::RulesChoice(const RestSettings& settings)
    : age_on_(settings.age_on),
      fallback_(rules_by_name(settings.fallback, settings.own).rules.value_or(kBuiltin.back())) {
    // A level whose table is not found gets no entry, which is what sends it to the fallback in
    // for_level().
    for (const auto& [level, name] : settings.levels)
        if (const RulesLookup found = rules_by_name(name, settings.own); found.rules)
            levels_.emplace_back(level, *found.rules);
}

// The reference points into this object and must not outlive it. Where a level is listed twice,
// the first entry counts.
const RestRules& RulesChoice::for_level(std::string_view level) const {
    for (const auto& [l, rules] : levels_)
        if (l == level)
            return rules;
    return fallback_;
}

const RestRules& RulesChoice::for_day(std::string_view level, const std::string& birth_date,
                                      const std::string& date) const {
    // An age that cannot be worked out is no error: the day falls through to its level's table.
    if (!one_table_ && !birth_date.empty())
        if (const std::optional<int> age = age_on(birth_date, date, age_on_))
            return rules_for_age(*age);
    return for_level(level);
}

int RulesChoice::days_that_count() const {
    std::vector<const RestRules*> tables{&fallback_};
    for (const auto& [level, rules] : levels_)
        tables.push_back(&rules);
    // Ages are not known here, so every built-in table is counted, even if no level names it.
    // Their longest rest is 5 days and their run limit 3, so a choice made from settings never
    // gives less than max(6, 7) + 3 = 10.
    if (!one_table_) // a boy's age may pick any built-in table
        for (const RestRules& rules : builtin_rules())
            tables.push_back(&rules);
    int rest = 0, run = 0;
    for (const RestRules* t : tables) {
        for (const RestBand& b : t->bands)
            rest = std::max(rest, b.rest_days);
        run = std::max(run, t->consecutive);
    }
    // A day's rest reaches rest + 1 days on; the run limit looks back run days from any of them.
    return std::max(rest + 1, 7) + run;
}

} // namespace pitch
