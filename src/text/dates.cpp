// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/dates.h"

#include <cstdio>
#include <ctime>

namespace pitch {
namespace {

// The digits of `s` as a number; nothing unless every character is a digit.
std::optional<unsigned> digits(std::string_view s) {
    // An empty text would give 0, but callers pass slices of two or four characters, which also
    // keeps v at 9999 or less.
    unsigned v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    return v;
}

// The length is tested first, so the indexing and slices after it stay in range.
bool well_formed(std::string_view text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && digits(text.substr(0, 4)) &&
           digits(text.substr(5, 2)) && digits(text.substr(8, 2));
}

} // namespace

std::optional<std::chrono::year_month_day> parse_date(std::string_view text) {
    if (!well_formed(text))
        return std::nullopt;
    // The optionals can be dereferenced because well_formed has already read the same three
    // slices.
    const std::chrono::year_month_day day{std::chrono::year{static_cast<int>(*digits(text.substr(0, 4)))},
                                          std::chrono::month{*digits(text.substr(5, 2))},
                                          std::chrono::day{*digits(text.substr(8, 2))}};
    // "2026-02-30" has the right shape but fails ok(), while "2024-02-29" passes.
    if (!day.ok() || day.year() < std::chrono::year{1900})
        return std::nullopt;
    return day;
}

std::string_view date_problem(std::string_view text) {
    // Shape comes before calendar: "2026-2-3" gets this message, "2026-02-30" or a year before
    // 1900 the next one.
    if (!well_formed(text))
        return "日期要寫成 YYYY-MM-DD，例如 2026-12-16。";
    if (!parse_date(text))
        return "沒有這一天。";
    return {};
}

std::string date_text(std::chrono::year_month_day day) {
    char text[16];
    // Zero padding makes year 987 "0987"; n is the length without the closing NUL.
    const int n = std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return std::string(text, static_cast<std::size_t>(n));
}

std::chrono::year_month_day today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026; tm_mday
    // already starts at 1.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

} // namespace pitch
