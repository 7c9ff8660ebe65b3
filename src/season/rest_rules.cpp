#include "season/rest_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pitch {
namespace {

constexpr int kMaxPitchesADay = 999, kMaxRestDays = 30;
constexpr std::size_t kMaxNameBytes = 60;

// The published figures: the daily maximum, then the top of each band with its days of rest.
const std::vector<RestRules> kBuiltin = {
    {"pitchsmart-7-8", 50, {{20, 0}, {35, 1}, {50, 2}}},
    {"pitchsmart-9-10", 75, {{20, 0}, {35, 1}, {50, 2}, {65, 3}, {75, 4}}},
    {"pitchsmart-11-12", 85, {{20, 0}, {35, 1}, {50, 2}, {65, 3}, {85, 4}}},
    {"pitchsmart-13-14", 95, {{20, 0}, {35, 1}, {50, 2}, {65, 3}, {95, 4}}},
    {"pitchsmart-15-16", 95, {{30, 0}, {45, 1}, {60, 2}, {75, 3}, {95, 4}}},
    {"pitchsmart-17-18", 105, {{30, 0}, {45, 1}, {60, 2}, {80, 3}, {105, 4}}},
    {"pitchsmart-19-22", 120, {{30, 0}, {45, 1}, {60, 2}, {80, 3}, {105, 4}, {120, 5}}},
    {"none", 0, {}},
};

bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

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
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > most)
        return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    return "「" + std::string(s) + "」";
}

} // namespace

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
    if (rules.daily_max > 0)
        text = "max " + std::to_string(rules.daily_max) + ";";
    for (const RestBand& b : rules.bands) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(b.up_to) + ':' + std::to_string(b.rest_days);
    }
    return text;
}

std::string rules_name_problem(std::string_view name) {
    if (trimmed(name).empty())
        return "規則表要有名字。";
    if (trimmed(name) != name)
        return "名字的前後不能有空白。";
    if (name.size() > kMaxNameBytes)
        return "名字太長。";
    if (is_builtin(name))
        return quoted(name) + "是內建規則表的名字。";
    return {};
}

ParsedRules parse_rules(std::string_view name, std::string_view text) {
    if (std::string problem = rules_name_problem(name); !problem.empty())
        return {std::nullopt, problem};
    RestRules rules{std::string(name), 0, {}};
    text = trimmed(text);
    if (text.starts_with("max")) {
        const std::size_t semicolon = text.find(';');
        const std::string_view max = trimmed(
            text.substr(3, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - 3));
        const std::optional<int> v = number(max, kMaxPitchesADay);
        if (semicolon == std::string_view::npos || !v)
            return {std::nullopt, "每日上限寫成 max 球數; 例如 max 85;（0 為不設上限）。"};
        rules.daily_max = *v;
        text = trimmed(text.substr(semicolon + 1));
    }
    while (!text.empty()) {
        const auto end = std::find_if(text.begin(), text.end(), blank);
        const std::string_view token(text.begin(), end);
        text = trimmed(std::string_view(end, text.end()));
        const std::size_t colon = token.find(':');
        const std::optional<int> up_to = number(token.substr(0, colon), kMaxPitchesADay);
        const std::optional<int> rest =
            colon == std::string_view::npos ? std::nullopt : number(token.substr(colon + 1), kMaxRestDays);
        if (!up_to || !rest || *up_to == 0)
            return {std::nullopt, "無法讀取" + quoted(token) +
                                      "：每個區間寫成 球數:休息天數，例如 20:0（球數 1 到 " +
                                      std::to_string(kMaxPitchesADay) + "，休息 0 到 " +
                                      std::to_string(kMaxRestDays) + " 天）。"};
        if (!rules.bands.empty() && *up_to <= rules.bands.back().up_to)
            return {std::nullopt, "球數要由小到大：" + quoted(token) + "在 " +
                                      std::to_string(rules.bands.back().up_to) + " 之後。"};
        if (!rules.bands.empty() && *rest < rules.bands.back().rest_days)
            return {std::nullopt, "投得越多，休息天數不能越少：" + quoted(token) + "。"};
        rules.bands.push_back({*up_to, *rest});
    }
    if (rules.bands.empty())
        return {std::nullopt, "至少要有一個區間，例如 max 85; 20:0 35:1 50:2 65:3 85:4"};
    return {std::move(rules), {}};
}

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

RulesChoice::RulesChoice(RestRules all) : fallback_(std::move(all)) {}

RulesChoice::RulesChoice(const RestSettings& settings)
    : fallback_(rules_by_name(settings.fallback, settings.own).rules.value_or(kBuiltin.back())) {
    for (const auto& [level, name] : settings.levels)
        if (const RulesLookup found = rules_by_name(name, settings.own); found.rules)
            levels_.emplace_back(level, *found.rules);
}

const RestRules& RulesChoice::for_level(std::string_view level) const {
    for (const auto& [l, rules] : levels_)
        if (l == level)
            return rules;
    return fallback_;
}

} // namespace pitch
