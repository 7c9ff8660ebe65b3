#include "text/cp950.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace pitch {
namespace {

// One iconv descriptor per direction, opened once; the program runs on one thread.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; on a character that cannot be converted calls `bad` with the output so far
    // and the number of input bytes to skip. Returns false if any character was bad.
    template <typename OnBad> bool convert(std::string_view in, std::string& out, OnBad bad) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        bool clean = true;
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char buf[256];
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            clean = false;
            std::size_t skip = bad(out, std::string_view(src, left));
            src += skip;
            left -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return clean;
    }

  private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence starting at the front of `s` (at least 1, at most what is left).
std::size_t utf8_length(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s.front());
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return n < s.size() ? n : s.size();
}

Converter& to_big5() {
    static Converter c("CP950", "UTF-8");
    return c;
}

Converter& to_utf8() {
    static Converter c("UTF-8", "CP950");
    return c;
}

} // namespace

bool fits_cp950(std::string_view utf8) {
    std::string out;
    return to_big5().convert(utf8, out,
                             [](std::string&, std::string_view rest) { return utf8_length(rest); });
}

std::string to_cp950(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    to_big5().convert(utf8, out, [](std::string& o, std::string_view rest) {
        o.push_back('?');
        return utf8_length(rest);
    });
    return out;
}

std::string from_cp950(std::string_view big5) {
    std::string out;
    out.reserve(big5.size() * 3 / 2);
    to_utf8().convert(big5, out, [](std::string& o, std::string_view) {
        o.append("\xEF\xBF\xBD");
        return std::size_t{1};
    });
    return out;
}

} // namespace pitch
