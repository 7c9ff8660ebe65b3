// SPDX-License-Identifier: GPL-3.0-or-later
// Dates as the program writes them, YYYY-MM-DD: the one reading, the one rule of what is a date, and the
// one writing. Every date of a game, a boy's birth, a question or a rest rule goes through these.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pitch {

// The day a text names: exactly a four-digit year, a dash, a two-digit month, a dash and a two-digit day,
// a day the calendar has (`ok()`), from 1900 on (an earlier year is a slip of the keyboard in a game or a
// boy's birth). Nothing for anything else, a space or trailing text among it.
std::optional<std::chrono::year_month_day> parse_date(std::string_view text);

// Why a text is not such a date, as a short Traditional Chinese text, or empty when it is.
std::string_view date_problem(std::string_view text);

// The day as YYYY-MM-DD (a year past 9999 with all its digits).
std::string date_text(std::chrono::year_month_day day);

// Today on the computer's calendar: its clock, in its own time zone.
std::chrono::year_month_day today();

} // namespace pitch
