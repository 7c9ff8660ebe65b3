#include "entry/pitcher_name.h"

#include "text/cp950.h"

namespace pitch {
namespace {

// One character of UTF-8 text: its code point and its bytes. A malformed sequence reads as one
// U+FFFD character of one byte, which no name may hold.
struct Utf8Char {
    char32_t code;
    std::string_view bytes;
};

Utf8Char first_char(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80)
        return {lead, s.substr(0, 1)};
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || n > s.size())
        return {U'\uFFFD', s.substr(0, 1)};
    char32_t code = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80)
            return {U'\uFFFD', s.substr(0, 1)};
        code = code << 6 | (next & 0x3F);
    }
    return {code, s.substr(0, n)};
}

// Characters that would end a row or a line, split a field, or not show at all.
bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

std::optional<std::string> name_problem(std::string_view name) {
    for (std::string_view rest = name; !rest.empty();) {
        const Utf8Char c = first_char(rest);
        if (is_control(c.code))
            return "名字不可含控制字元（換行、Tab 等）";
        if (c.code == '/')
            return "名字不可含「/」";
        if (c.code == U'\uFFFD' || !fits_cp950(c.bytes)) {
            const std::string_view shown = c.code == U'\uFFFD' ? "\uFFFD" : c.bytes;
            return "「" + std::string(shown) + "」無法以 Big5 儲存";
        }
        rest.remove_prefix(c.bytes.size());
    }
    if (name == "." || name == "..")
        return "名字不可只是「.」或「..」";
    if (name.size() > kMaxNameBytes)
        return "名字太長：最多 " + std::to_string(kMaxNameBytes) + " 位元組（" +
               std::to_string(kMaxNameBytes / 3) + " 個中文字）";
    return std::nullopt;
}

} // namespace pitch
