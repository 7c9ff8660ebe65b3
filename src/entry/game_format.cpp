#include "entry/game_format.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace pitch {
namespace {

constexpr std::string_view kFormatName = "pitchgame";

struct ActionName {
    ActionKind kind;
    std::string_view name;
};
constexpr std::array<ActionName, 4> kActionNames{{
    // in the order of ActionKind
    {ActionKind::pitch, "pitch"},
    {ActionKind::next_batter, "next_batter"},
    {ActionKind::runner_out, "runner_out"},
    {ActionKind::change_pitcher, "change_pitcher"},
}};

// ---- Writing ----

void append_quoted(std::string& out, std::string_view s) {
    out.push_back('"');
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20) { // JSON allows no raw control character in a string
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

std::string do_line(std::string_view what) {
    std::string line = "{\"do\":";
    append_quoted(line, what);
    return line + "}";
}

// ---- Reading: the small part of JSON these lines use ----

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp, min;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i < n)
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A value of a line: a string, a whole number or a list of whole numbers.
struct Value {
    enum class Type { string, number, numbers } type = Type::number;
    std::string text;
    std::int64_t number = 0;
    std::vector<std::int64_t> numbers;
};
using Object = std::vector<std::pair<std::string, Value>>;

class LineParser {
  public:
    explicit LineParser(std::string_view s) : s_(s) {}

    // The line as one object with distinct keys and nothing after it.
    std::optional<Object> object() {
        if (!valid_utf8(s_) || !eat('{'))
            return std::nullopt;
        Object obj;
        if (!eat('}')) {
            do {
                std::string key;
                Value v;
                if (!string(key) || !eat(':') || !value(v))
                    return std::nullopt;
                for (const auto& [k, _] : obj)
                    if (k == key)
                        return std::nullopt;
                obj.emplace_back(std::move(key), std::move(v));
            } while (eat(','));
            if (!eat('}'))
                return std::nullopt;
        }
        space();
        if (i_ != s_.size())
            return std::nullopt;
        return obj;
    }

  private:
    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r'))
            ++i_;
    }
    bool eat(char c) {
        space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    bool value(Value& v) {
        space();
        if (i_ < s_.size() && s_[i_] == '"') {
            v.type = Value::Type::string;
            return string(v.text);
        }
        if (eat('[')) {
            v.type = Value::Type::numbers;
            if (eat(']'))
                return true;
            do {
                std::int64_t n;
                if (!number(n))
                    return false;
                v.numbers.push_back(n);
            } while (eat(','));
            return eat(']');
        }
        v.type = Value::Type::number;
        return number(v.number);
    }

    bool number(std::int64_t& n) {
        space();
        const char* first = s_.data() + i_;
        const char* last = s_.data() + s_.size();
        const auto [end, ec] = std::from_chars(first, last, n);
        if (ec != std::errc{} || (end < last && (*end == '.' || *end == 'e' || *end == 'E')))
            return false;
        i_ += static_cast<std::size_t>(end - first);
        return true;
    }

    bool hex4(std::uint32_t& cp) {
        if (s_.size() - i_ < 4)
            return false;
        const auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, cp, 16);
        if (ec != std::errc{} || end != s_.data() + i_ + 4)
            return false;
        i_ += 4;
        return true;
    }

    // \uXXXX, a surrogate pair taken as one character.
    bool unicode_escape(std::string& out) {
        std::uint32_t cp;
        if (!hex4(cp))
            return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low;
            if (s_.substr(i_, 2) != "\\u")
                return false;
            i_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, cp);
        return true;
    }

    bool string(std::string& out) {
        if (!eat('"'))
            return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i_ == s_.size())
                return false;
            const char e = s_[i_++];
            constexpr std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
            if (const std::size_t k = from.find(e); k != std::string_view::npos)
                out.push_back(to[k]);
            else if (e != 'u' || !unicode_escape(out))
                return false;
        }
        return false;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

const Value* find(const Object& obj, std::string_view key, Value::Type type) {
    for (const auto& [k, v] : obj)
        if (k == key)
            return v.type == type ? &v : nullptr;
    return nullptr;
}

bool fits_int32(std::int64_t n) {
    return n >= INT32_MIN && n <= INT32_MAX;
}

// One line after the header: an action, an undo or a redo.
struct Entry {
    enum class Kind { action, undo, redo } kind = Kind::action;
    Action action;
};

// The rest of a pitch line: its six codes, the hand and the name box text.
std::optional<Entry> pitch_entry(const Object& obj) {
    const Value* codes = find(obj, "codes", Value::Type::numbers);
    const Value* hand = find(obj, "hand", Value::Type::number);
    const Value* name = find(obj, "name", Value::Type::string);
    if (obj.size() != 4 || !codes || codes->numbers.size() != 6 || !hand || !name)
        return std::nullopt;
    PitchInput in;
    std::int32_t* fields[] = {&in.ball, &in.pos, &in.gb, &in.player, &in.bp, &in.bf, &in.hand};
    const std::int64_t* values[] = {&codes->numbers[0], &codes->numbers[1], &codes->numbers[2],
                                    &codes->numbers[3], &codes->numbers[4], &codes->numbers[5],
                                    &hand->number};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
        if (!fits_int32(*values[k])) // a code in range or not, but a number the log can hold
            return std::nullopt;
        *fields[k] = static_cast<std::int32_t>(*values[k]);
    }
    in.name = name->text;
    return Entry{Entry::Kind::action, pitch_action(std::move(in))};
}

std::optional<Entry> parse_entry(std::string_view line) {
    const std::optional<Object> obj = LineParser(line).object();
    const Value* what = obj ? find(*obj, "do", Value::Type::string) : nullptr;
    if (!what)
        return std::nullopt;
    if (what->text == "pitch")
        return pitch_entry(*obj);
    if (obj->size() != 1)
        return std::nullopt;
    if (what->text == "undo" || what->text == "redo")
        return Entry{what->text == "undo" ? Entry::Kind::undo : Entry::Kind::redo, {}};
    for (const ActionName& a : kActionNames)
        if (what->text == a.name)
            return Entry{Entry::Kind::action, plain_action(a.kind)};
    return std::nullopt;
}

std::string line_error(int line, std::string_view why) {
    return "第 " + std::to_string(line) + " 行：" + std::string(why);
}

// Empty when the header names this format at a version this program reads.
std::string header_problem(std::string_view line) {
    const std::optional<Object> obj = LineParser(line).object();
    const Value* format = obj ? find(*obj, "format", Value::Type::string) : nullptr;
    const Value* version = obj ? find(*obj, "version", Value::Type::number) : nullptr;
    if (!format || format->text != kFormatName || !version)
        return "不是比賽檔";
    if (version->number > kGameFormatVersion)
        return "比賽檔的格式版本 " + std::to_string(version->number) + " 比本程式新，請用新版程式開啟";
    if (version->number < 1 || obj->size() != 2)
        return "無法解讀";
    return {};
}

// Why the game refuses a line's entry, or nothing when it takes it.
std::string play_entry(Game& game, const Entry& e) {
    switch (e.kind) {
    case Entry::Kind::undo:
        return game.undo() ? "" : "沒有可復原的動作";
    case Entry::Kind::redo:
        return game.redo() ? "" : "沒有可重做的動作";
    case Entry::Kind::action:
        break;
    }
    const ActionResult r = game.apply(e.action);
    if (r.applied)
        return {};
    return "規則不接受此動作（" + (r.refusal.empty() ? std::string("打席尚未結束") : r.refusal) + "）";
}

} // namespace

std::string format_header() {
    std::string line = "{\"format\":";
    append_quoted(line, kFormatName);
    return line + ",\"version\":" + std::to_string(kGameFormatVersion) + "}";
}

std::string action_line(const Action& a) {
    std::string line = do_line(kActionNames[static_cast<std::size_t>(a.kind)].name);
    if (a.kind != ActionKind::pitch)
        return line;
    const PitchInput& in = a.pitch;
    line.pop_back(); // the closing brace
    line += ",\"codes\":[";
    for (const std::int32_t c : {in.ball, in.pos, in.gb, in.player, in.bp, in.bf})
        line += std::to_string(c) + ",";
    line.back() = ']';
    line += ",\"hand\":" + std::to_string(in.hand) + ",\"name\":";
    append_quoted(line, in.name);
    return line + "}";
}

std::string_view undo_line() {
    static const std::string line = do_line("undo");
    return line;
}

std::string_view redo_line() {
    static const std::string line = do_line("redo");
    return line;
}

std::string game_text(std::span<const Action> actions, std::span<const Action> redo) {
    std::string text = format_header() + "\n";
    for (const Action& a : actions)
        text += action_line(a) + "\n";
    for (auto it = redo.rbegin(); it != redo.rend(); ++it)
        text += action_line(*it) + "\n";
    for (std::size_t i = 0; i < redo.size(); ++i)
        text += std::string(undo_line()) + "\n";
    return text;
}

ReadGame read_game(std::string_view text) {
    ReadGame result;
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    if (text.empty()) {
        result.error_line = 1;
        result.error = line_error(1, "檔案是空的");
        return result;
    }
    int line_no = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++line_no;
        const std::size_t end = text.find('\n', start);
        const bool torn = end == std::string_view::npos; // every line is written with its line end
        const std::string_view line = text.substr(start, torn ? std::string_view::npos : end - start);
        start = torn ? text.size() : end + 1;

        std::string why;
        if (torn && !LineParser(line).object()) {
            why = "最後一行不完整（寫入時中斷）";
        } else if (line_no == 1) {
            why = header_problem(line);
        } else if (const std::optional<Entry> e = parse_entry(line)) {
            why = play_entry(game, *e);
        } else {
            why = "無法解讀";
        }
        if (!why.empty()) {
            result.error_line = line_no;
            result.error = line_error(line_no, why);
            break;
        }
    }
    result.actions = game.actions();
    result.redo = game.redo_list();
    return result;
}

} // namespace pitch
