// SPDX-License-Identifier: GPL-3.0-or-later
// The share field of the per-pitcher reports.
#pragma once

#include <cstdint>
#include <string>

namespace pitch {

// "( %4.2f%)" of n * 100 / t in double precision, the closing "%)" literal: for example "( 33.33%)".
// Locale-free; the share is rounded to the nearest hundredth with an exact half going to even
// (1 of 32 gives 3.12). t must not be 0.
std::string share_field(std::int32_t n, std::int32_t t);

// The number share_field writes, rounded as it rounds: 33.33 for 1 of 3. t must not be 0.
double share_percent(std::int32_t n, std::int32_t t);

} // namespace pitch
