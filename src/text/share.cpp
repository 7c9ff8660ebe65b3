// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/share.h"

#include <charconv>

namespace pitch {

std::string share_field(std::int32_t n, std::int32_t t) {
    // to_chars with a precision rounds the exact binary value correctly, so a true half (3.125) goes
    // to even, and it never looks at the locale. The width of 4 never pads: "0.00" already fills it.
    // Built in place: a full report holds thousands of these, and the field fits a string's own buffer.
    char buf[64] = {'(', ' '};
    const double share = static_cast<double>(n) * 100.0 / static_cast<double>(t);
    char* end = std::to_chars(buf + 2, buf + sizeof buf - 2, share, std::chars_format::fixed, 2).ptr;
    *end++ = '%';
    *end++ = ')';
    return std::string(buf, end);
}

} // namespace pitch
