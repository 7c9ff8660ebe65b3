// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/share.h"

#include <charconv>
#include <string_view>

namespace pitch {
namespace {

// The share's digits with two decimals ("33.33"). to_chars with a precision rounds the exact binary
// value correctly, so a true half (3.125) goes to even, and it never looks at the locale.
std::string_view share_digits(std::int32_t n, std::int32_t t, char (&buf)[64]) {
    const double share = static_cast<double>(n) * 100.0 / static_cast<double>(t);
    const auto res = std::to_chars(buf, buf + sizeof buf, share, std::chars_format::fixed, 2);
    return {buf, res.ptr};
}

} // namespace

std::string share_field(std::int32_t n, std::int32_t t) {
    // The width of 4 never pads: "0.00" already fills it. A full report holds thousands of these, and
    // the field ("( 100.00%)") fits a string's own buffer, so nothing is allocated.
    char buf[64];
    const std::string_view digits = share_digits(n, t, buf);
    std::string field;
    field.reserve(digits.size() + 4);
    ((field += "( ") += digits) += "%)";
    return field;
}

double share_percent(std::int32_t n, std::int32_t t) {
    // Read back from the digits, so that the number is the nearest double to what the field shows.
    char buf[64];
    const std::string_view digits = share_digits(n, t, buf);
    double percent = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    return percent;
}

} // namespace pitch
