// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cp950.h"

#include "text/utf8.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace pitch {
namespace {

// One iconv descriptor per direction, opened once; the program runs on one thread.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("無法載入 Big5 字碼轉換（iconv cannot convert ") + from +
                                     " to " + to + "）");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the conversion of all of `in` to `out`, writing straight into `out`'s storage (`ratio`
    // output bytes per input byte at first). On a character that cannot be converted calls `bad` with the
    // output so far and the rest of the input; it returns the number of input bytes to skip. Returns
    // false if any character was bad.
    template <typename OnBad>
    bool convert(std::string_view in, std::string& out, std::size_t ratio, OnBad bad) {
        bool clean = true;
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        std::size_t used = out.size();
        out.resize(used + left * ratio + 4);
        while (left > 0) {
            char* dst = out.data() + used;
            std::size_t room = out.size() - used;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            const int err = errno;
            used = static_cast<std::size_t>(dst - out.data());
            if (r != static_cast<std::size_t>(-1))
                break;
            if (err == E2BIG) {
                out.resize(out.size() + left * ratio + 16);
                continue;
            }
            clean = false;
            out.resize(used);
            const std::size_t skip = bad(out, std::string_view(src, left));
            src += skip;
            left -= skip;
            used = out.size();
            out.resize(used + left * ratio + 4);
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return clean;
    }

  private:
    iconv_t cd_;
};

Converter& to_big5() {
    static Converter c("CP950", "UTF-8");
    return c;
}

Converter& to_utf8() {
    static Converter c("UTF-8", "CP950");
    return c;
}

// The code page 950 form of one UTF-8 character, as iconv gives it; `ok` is false when it has none or
// when its form would be longer than the character (none is, in glibc's table).
struct Form {
    bool ok;
    std::uint8_t size;
    char bytes[4];
};

Form iconv_form(std::string_view character) {
    std::string out;
    Form f{
        to_big5().convert(character, out, 1, [](std::string&, std::string_view rest) { return rest.size(); }),
        0,
        {}};
    f.ok = f.ok && out.size() <= character.size();
    if (f.ok) {
        f.size = static_cast<std::uint8_t>(out.size());
        std::memcpy(f.bytes, out.data(), out.size());
    }
    return f;
}

// The forms of the characters of the Basic Multilingual Plane, asked of iconv once each, when first met:
// a report uses a few hundred different characters, so after its first file nearly every character is a
// table look-up. 0: not asked yet (or a form of another size, asked each time); otherwise the size (1 or
// 2; 3 for none) over the bytes.
std::array<std::uint32_t, 0x10000>& bmp_forms() {
    static std::array<std::uint32_t, 0x10000> forms{};
    return forms;
}

constexpr std::uint32_t kNoForm = 3u << 16;

// Converts `in`, writing into `out` (which has room for in.size() bytes: no character's form is longer
// than its UTF-8 form). A character with no form, or a broken sequence, becomes '?' when `mark` is set.
// Returns the bytes written and, through `clean`, whether every character had a form.
std::size_t convert_cp950(std::string_view in, char* out, bool mark, bool& clean) {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    auto& forms = bmp_forms();
    char* o = out;
    clean = true;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            // ASCII is copied as it is, eight bytes at a time where eight are left: all eight are stored
            // (o + 8 stays inside `out`, since o - out <= i), and o moves past the ASCII ones among them.
            if (std::endian::native == std::endian::little && n - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, s + i, 8);
                std::memcpy(o, &word, 8);
                const std::uint64_t high = word & 0x8080808080808080ull;
                const std::size_t ascii = high ? static_cast<std::size_t>(std::countr_zero(high)) / 8 : 8;
                o += ascii;
                i += ascii;
                continue;
            }
            *o++ = static_cast<char>(c);
            ++i;
            continue;
        }
        const Utf8Char d = decode_utf8(std::string_view(in.data() + i, n - i));
        if (d.size == 0) {
            clean = false;
            if (!mark)
                return 0;
            *o++ = '?';
            i += invalid_utf8_size(in.substr(i));
            continue;
        }
        std::uint32_t form = d.code < 0x10000 ? forms[d.code] : 0;
        if (form >> 16 == 2) { // the common case: a character met before, with a two-byte form
            *o++ = static_cast<char>((form >> 8) & 0xFF);
            *o++ = static_cast<char>(form & 0xFF);
            i += d.size;
            continue;
        }
        const std::string_view character = in.substr(i, d.size);
        i += d.size;
        if (form == 0) {
            const Form f = iconv_form(character);
            if (!f.ok)
                form = kNoForm;
            else if (f.size == 1)
                form = (1u << 16) | static_cast<unsigned char>(f.bytes[0]);
            else if (f.size == 2)
                form = (2u << 16) | (static_cast<unsigned char>(f.bytes[0]) << 8) |
                       static_cast<unsigned char>(f.bytes[1]);
            if (d.code < 0x10000)
                forms[d.code] = form;
            if (form == 0) { // another size: glibc drops the tag characters U+E0000..U+E007F
                std::memcpy(o, f.bytes, f.size);
                o += f.size;
                continue;
            }
        }
        if (form == kNoForm) {
            clean = false;
            if (!mark)
                return 0;
            *o++ = '?';
        } else if (form >> 16 == 1) {
            *o++ = static_cast<char>(form & 0xFF);
        } else {
            *o++ = static_cast<char>((form >> 8) & 0xFF);
            *o++ = static_cast<char>(form & 0xFF);
        }
    }
    return static_cast<std::size_t>(o - out);
}

} // namespace

bool fits_cp950(std::string_view utf8) {
    std::string out(utf8.size(), '\0');
    bool clean = true;
    convert_cp950(utf8, out.data(), false, clean);
    return clean;
}

void append_cp950(std::string& out, std::string_view utf8) {
    const std::size_t used = out.size();
    out.resize(used + utf8.size());
    bool clean = true;
    out.resize(used + convert_cp950(utf8, out.data() + used, true, clean));
}

std::string to_cp950(std::string_view utf8) {
    std::string out;
    append_cp950(out, utf8);
    return out;
}

std::string from_cp950(std::string_view big5) {
    std::string out;
    // A two-byte character becomes at most three bytes; an undecodable byte becomes three.
    to_utf8().convert(big5, out, 2, [](std::string& o, std::string_view) {
        o.append("\xEF\xBF\xBD");
        return std::size_t{1};
    });
    return out;
}

} // namespace pitch
