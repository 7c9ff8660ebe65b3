// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/speed.h"

#include <charconv>

namespace pitch {

// Turns speeds between whole mph and whole km/h in integer arithmetic, and checks typed text
// against its unit's limits before an mph value becomes the km/h that is kept.
std::string_view unit_label(SpeedUnit unit) {
    return unit == SpeedUnit::mph ? "mph" : "km/h";
}

// In millionths, so that no binary fraction decides a rounding.
std::int32_t kmh_of_mph(int mph) {
    // Half the divisor is added first, so the division rounds to the nearest: 90 mph is 144840960
    // millionths, which gives 145, not 144.
    return static_cast<std::int32_t>((std::int64_t{mph} * 1609344 + 500000) / 1000000);
}

int mph_of_kmh(std::int32_t kmh) {
    return static_cast<int>((std::int64_t{kmh} * 1000000 + 804672) / 1609344);
}

int shown_speed(std::int32_t kmh, SpeedUnit unit) {
    return unit == SpeedUnit::mph ? mph_of_kmh(kmh) : kmh;
}

SpeedEntry parse_speed(std::string_view text, SpeedUnit unit) {
    if (text.empty())
        return {};
    const int low = unit == SpeedUnit::mph ? kMinMph : kMinKmh;
    const int high = unit == SpeedUnit::mph ? kMaxMph : kMaxKmh;
    const std::string range = "球速只能是 " + std::to_string(low) + "–" + std::to_string(high) + " " +
                              std::string(unit_label(unit)) + "（空白表示未測速），這一球沒有記錄。";
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or plus sign, and text left over, as in "90x", is refused
    // too.
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return {0, range};
    return {unit == SpeedUnit::mph ? kmh_of_mph(value) : value, {}};
}

} // namespace pitch
