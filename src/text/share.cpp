#include "text/share.h"

#include <charconv>

namespace pitch {

std::string share_text(double share) {
    // to_chars with a precision rounds the exact binary value correctly, so a true half (3.125) goes
    // to even, and it never looks at the locale.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, share, std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

std::string share_field(std::int32_t n, std::int32_t t) {
    std::string s = share_text(static_cast<double>(n) * 100.0 / static_cast<double>(t));
    if (s.size() < 4) // width 4; never reached for a share with two decimals, kept for the format's sake
        s.insert(0, 4 - s.size(), ' ');
    return "( " + s + "%)";
}

} // namespace pitch
