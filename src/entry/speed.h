// SPDX-License-Identifier: GPL-3.0-or-later
// A pitch's speed off a radar gun: kept as whole km/h, typed and shown in km/h or mph as the scorer
// chooses. Plain C++.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pitch {

enum class SpeedUnit { kmh, mph };

// The speeds a pitch may have: a radar reading outside them is a mistake in typing.
inline constexpr std::int32_t kMinKmh = 40, kMaxKmh = 170;
inline constexpr int kMinMph = 25, kMaxMph = 105;

std::string_view unit_label(SpeedUnit unit); // "km/h", "mph"

// Whole km/h of whole mph, to the nearest (1 mph = 1.609344 km/h); whole mph of whole km/h likewise.
// A whole mph converted and back is the same mph.
std::int32_t kmh_of_mph(int mph);
int mph_of_kmh(std::int32_t kmh);
// The speed as the unit shows it.
int shown_speed(std::int32_t kmh, SpeedUnit unit);

// A speed typed in `unit`: its whole km/h (0 for an empty text: not measured), or why it is refused.
struct SpeedEntry {
    std::int32_t kmh = 0;
    std::string refused; // empty when taken
};
SpeedEntry parse_speed(std::string_view text, SpeedUnit unit);

} // namespace pitch
