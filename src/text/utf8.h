// SPDX-License-Identifier: GPL-3.0-or-later
// The one UTF-8 decoder: the Big5 converter, the name rules, the text areas' check and the roster file's
// check read characters through it, so they agree on what a valid character is. (The game format's lines
// are checked by the JSON library that reads them; Qt reads its own strings.)
#pragma once

#include <cstddef>
#include <string_view>

namespace pitch {

// A character at the front of a text: its code point and the length of its bytes.
struct Utf8Char {
    char32_t code;
    std::size_t size;
};

// The code point and length of the valid UTF-8 sequence at the front of `s`, or length 0 when it is not
// valid: strict, so no overlong form, no surrogate, nothing past U+10FFFF, no sequence cut short (nor an
// empty `s`). Always inlined: the Big5 converter calls it for every character that is not ASCII, and a
// call per character made the conversion a quarter slower.
[[gnu::always_inline]] inline Utf8Char decode_utf8(std::string_view s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t left = s.size();
    const auto follows = [b](std::size_t k) { return (b[k] & 0xC0) == 0x80; };
    const auto bits = [b](std::size_t k) { return static_cast<char32_t>(b[k] & 0x3F); };
    if (left == 0)
        return {0, 0};
    const unsigned char lead = b[0];
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xF0) == 0xE0) { // three bytes first: every Chinese character takes three
        if (left < 3 || ((b[1] ^ 0x80) | (b[2] ^ 0x80)) >= 0x40) // both in 0x80..0xBF
            return {0, 0};
        const char32_t code = (lead & 0x0Fu) << 12 | bits(1) << 6 | bits(2);
        if (code < 0x800 || code - 0xD800 < 0x800) // overlong, or a surrogate
            return {0, 0};
        return {code, 3};
    }
    if (lead >= 0xC2 && lead < 0xE0) { // C0 and C1 could only start overlong forms
        if (left < 2 || !follows(1))
            return {0, 0};
        return {(lead & 0x1Fu) << 6 | bits(1), 2};
    }
    if (lead >= 0xF0 && lead < 0xF5) { // F5 and above could only start code points past U+10FFFF
        if (left < 4 || !follows(1) || !follows(2) || !follows(3))
            return {0, 0};
        const char32_t code = (lead & 0x07u) << 18 | bits(1) << 12 | bits(2) << 6 | bits(3);
        if (code < 0x10000 || code > 0x10FFFF)
            return {0, 0};
        return {code, 4};
    }
    return {0, 0};
}

// How many bytes of `s` (not empty) an invalid sequence at its front spans: its lead byte and the
// continuation bytes that follow it, at most as many as the lead byte announces. At least 1; it never takes
// an ASCII byte (the CR LF after a line), so a text reads the same whole or line by line.
inline std::size_t invalid_utf8_size(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s.front());
    const std::size_t n = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::size_t k = 1;
    while (k < n && k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80)
        ++k;
    return k;
}

// Whether all of `s` is valid UTF-8.
inline bool valid_utf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t n = decode_utf8(s).size;
        if (n == 0)
            return false;
        s.remove_prefix(n);
    }
    return true;
}

} // namespace pitch
