// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers behind a line of the per-pitcher reports that counts a code ("滑球(3)  ( 33.33%)"), for
// whoever needs them as numbers (the workbook) rather than as the line's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pitch {

struct ShareCount {
    std::size_t line = 0;   // the line's place among the report's lines
    std::string_view label; // the code's label
    std::int32_t n = 0;     // pitches of that code
    std::int32_t t = 0;     // the pitches their share is of: share_field(n, t)
};

} // namespace pitch
