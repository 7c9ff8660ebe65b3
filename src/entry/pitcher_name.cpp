// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/pitcher_name.h"

#include "text/cp950.h"
#include "text/utf8.h"

namespace pitch {
namespace {

// The character at the front of the text; a sequence that is not valid UTF-8 reads as one U+FFFD
// character of one byte, which no name may hold.
Utf8Char first_char(std::string_view s) {
    const Utf8Char c = decode_utf8(s);
    return c.size ? c : Utf8Char{U'\uFFFD', 1};
}

// Characters that would end a row or a line, split a field, or not show at all.
bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

bool has_control_char(std::string_view text, std::u32string_view keep) {
    for (std::string_view rest = text; !rest.empty();) {
        const Utf8Char c = first_char(rest);
        if (is_control(c.code) && keep.find(c.code) == std::u32string_view::npos)
            return true;
        rest.remove_prefix(c.size);
    }
    return false;
}

std::optional<std::string> name_problem(std::string_view name) {
    for (std::string_view rest = name; !rest.empty();) {
        const Utf8Char c = first_char(rest);
        const std::string_view bytes = rest.substr(0, c.size);
        if (is_control(c.code))
            return std::string(kControlCharProblem);
        if (c.code == '/')
            return "名字不可含「/」";
        if (c.code == U'\uFFFD' || !fits_cp950(bytes)) {
            const std::string_view shown = c.code == U'\uFFFD' ? "\uFFFD" : bytes;
            return "「" + std::string(shown) + "」無法以 Big5 儲存";
        }
        rest.remove_prefix(c.size);
    }
    if (name == "." || name == "..")
        return "名字不可只是「.」或「..」";
    if (name.size() > kMaxNameBytes)
        return "名字太長：最多 " + std::to_string(kMaxNameBytes) + " 位元組（" +
               std::to_string(kMaxNameBytes / 3) + " 個中文字）";
    return std::nullopt;
}

} // namespace pitch
