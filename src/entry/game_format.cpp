// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/game_format.h"

#include "entry/pitcher_name.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <utility>

namespace pitch {
namespace {

// A line as the library holds it; its keys stay in the order they were set, which is the order written.
using Line = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "pitchgame";

struct ActionName {
    ActionKind kind;
    std::string_view name;
};
constexpr std::array<ActionName, 9> kActionNames{{
    // in the order of ActionKind
    {ActionKind::pitch, "pitch"},
    {ActionKind::next_batter, "next_batter"},
    {ActionKind::runner_out, "runner_out"},
    {ActionKind::change_pitcher, "change_pitcher"},
    {ActionKind::rename, "rename"},
    {ActionKind::game_info, "game_info"},
    {ActionKind::lineup, "lineup"},
    {ActionKind::batter_up, "batter_up"},
    {ActionKind::bats, "bats"},
}};

// The keys that lines hold, in the order of kKeyNames (a line's other keys are only counted when read).
enum class Key : std::uint8_t {
    do_,
    codes,
    hand,
    name,
    kmh,
    spot,
    slot,
    bats,
    batter_number,
    batter_name,
    pitcher,
    date,
    team,
    opponent,
    venue,
    level,
    notes,
    slots,
    up,
    number,
    format,
    version,
    id
};
constexpr std::array<std::string_view, 23> kKeyNames{
    "do",          "codes",   "hand",   "name",    "kmh",      "spot",  "slot",  "bats",  "batter_number",
    "batter_name", "pitcher", "date",   "team",    "opponent", "venue", "level", "notes", "slots",
    "up",          "number",  "format", "version", "id"};

std::string_view key_name(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

// The texts of the game's details, in the order written.
struct InfoField {
    Key key;
    std::string GameInfo::*field;
};
constexpr std::array<InfoField, 6> kInfoFields{{{Key::date, &GameInfo::date},
                                                {Key::team, &GameInfo::team},
                                                {Key::opponent, &GameInfo::opponent},
                                                {Key::venue, &GameInfo::venue},
                                                {Key::level, &GameInfo::level},
                                                {Key::notes, &GameInfo::notes}}};

std::string side_text(char side) {
    return side ? std::string(1, side) : std::string();
}

// ---- Writing ----

// The lines' text: no spaces, UTF-8 as it is. The library writes five control characters in short forms
// (\b \t \n \f \r) where the lines have always held \u0008 and the like, so those keep their old bytes.
// A string that is not UTF-8 (no text the program takes) gets U+FFFD rather than an exception.
std::string text_of(const Line& line) {
    const std::string dumped = line.dump(-1, ' ', false, Line::error_handler_t::replace);
    if (dumped.find('\\') == std::string::npos)
        return dumped;
    constexpr std::string_view letters = "btnfr";
    constexpr std::array<std::string_view, 5> codes{"u0008", "u0009", "u000a", "u000c", "u000d"};
    std::string out;
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        out.push_back(dumped[i]);
        if (dumped[i] != '\\')
            continue;
        // Every backslash the library writes starts an escape: the next character is its letter.
        const char e = dumped[++i];
        const std::size_t k = letters.find(e);
        if (k == std::string_view::npos)
            out.push_back(e);
        else
            out += codes[k];
    }
    return out;
}

Line do_object(std::string_view what) {
    Line line;
    line["do"] = what;
    return line;
}

void write_lineup_slot(Line& line, const LineupSlot& s) {
    line["slot"] = s.slot;
    line["number"] = s.batter.number;
    line["name"] = s.batter.name;
    line["bats"] = side_text(s.batter.bats);
}

// ---- Reading ----

class Fields;

// A member's value as a line may hold it: a text, a whole number (one that fits 64 bits with a sign), or
// a list of whole numbers or of flat objects (an empty list is either).
struct Value {
    enum class Type { text, whole, list } type = Type::text;
    std::string text;
    std::int64_t whole = 0;
    std::vector<std::int64_t> numbers;
    // The list's objects are the first `objects_used`: the others keep their room for a later line's.
    std::vector<Fields> objects;
    std::size_t objects_used = 0;

    std::size_t size() const { return numbers.size() + objects_used; }
    std::span<const Fields> list_objects() const;
};

// One object of a line: the value of each known key it holds and how many other keys it holds. Kept
// from line to line, so that its texts and lists reuse their room.
class Fields {
  public:
    void clear() {
        present_ = 0;
        others_.clear();
    }
    // The value of a new member under `key`, or null when the object holds that key already.
    Value* add(std::string_view key) {
        const auto known = std::ranges::find(kKeyNames, key);
        if (known == kKeyNames.end()) {
            if (std::ranges::find(others_, key) != others_.end())
                return nullptr;
            others_.emplace_back(key);
            return &other_;
        }
        const auto bit = std::uint32_t{1} << (known - kKeyNames.begin());
        if (present_ & bit)
            return nullptr;
        present_ |= bit;
        return &values_[static_cast<std::size_t>(known - kKeyNames.begin())];
    }
    std::size_t size() const { return static_cast<std::size_t>(std::popcount(present_)) + others_.size(); }
    bool contains(Key key) const { return present_ >> static_cast<unsigned>(key) & 1; }
    // The value under `key` when it has the type asked for, else null.
    const Value* find(Key key, Value::Type type) const {
        const Value& v = values_[static_cast<std::size_t>(key)];
        return contains(key) && v.type == type ? &v : nullptr;
    }

  private:
    std::array<Value, kKeyNames.size()> values_;
    std::uint32_t present_ = 0;
    std::vector<std::string> others_;
    Value other_; // the value of any other key, which nothing reads
};

std::span<const Fields> Value::list_objects() const {
    return {objects.data(), objects_used};
}

// Fills a line's Fields from the JSON library's events as they come, with no value of the library built.
// Anything but one object of distinct keys whose values are texts, whole numbers or lists of whole
// numbers or of flat objects (a lineup change's slots) stops the parse.
class LineReader {
  public:
    using Json = nlohmann::json;
    explicit LineReader(Fields& line) : line_(line) {}

    bool null() { return false; }
    bool boolean(bool) { return false; }
    bool number_float(Json::number_float_t, const std::string&) { return false; } // a fraction
    bool binary(Json::binary_t&) { return false; }
    bool number_unsigned(Json::number_unsigned_t n) {
        return n <= std::uint64_t(INT64_MAX) && number_integer(static_cast<std::int64_t>(n));
    }
    bool number_integer(Json::number_integer_t n) {
        if (in_list()) {
            if (list_->objects_used)
                return false;
            list_->numbers.push_back(n);
            return true;
        }
        if (!value_)
            return false;
        value_->type = Value::Type::whole;
        value_->whole = n;
        return true;
    }
    bool string(Json::string_t& s) {
        if (in_list() || !value_)
            return false;
        value_->type = Value::Type::text;
        value_->text.assign(s);
        return true;
    }
    bool start_object(std::size_t) {
        if (!object_) { // the line itself
            object_ = &line_;
            line_.clear();
            return true;
        }
        if (!in_list() || !list_->numbers.empty())
            return false;
        if (list_->objects_used == list_->objects.size())
            list_->objects.emplace_back();
        object_ = &list_->objects[list_->objects_used++];
        object_->clear();
        return true;
    }
    bool key(Json::string_t& k) { return (value_ = object_->add(k)) != nullptr; }
    bool end_object() {
        object_ = &line_;
        value_ = nullptr;
        return true;
    }
    bool start_array(std::size_t) {
        if (list_ || !value_ || object_ != &line_)
            return false;
        list_ = value_;
        list_->type = Value::Type::list;
        list_->numbers.clear();
        list_->objects_used = 0;
        return true;
    }
    bool end_array() {
        list_ = nullptr;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  private:
    // Inside a list and not inside one of its objects.
    bool in_list() const { return list_ && object_ == &line_; }

    Fields& line_;
    Fields* object_ = nullptr; // the object being filled: the line or an object of a list
    Value* value_ = nullptr;   // the value of the key just read
    Value* list_ = nullptr;    // the list being filled
};

// Reads the text as one line into `line`: false when it is not one object with distinct keys, each value
// a text, a whole number, a list of whole numbers or a list of objects of texts and whole numbers, with
// nothing after it. Nothing else reads as a line, so that a last line that is not one is taken as torn.
bool parse_line(std::string_view text, Fields& line) {
    // The library passes over a byte order mark at the start of its input, and takes a NUL byte for its
    // end, ignoring what follows; no line holds either.
    if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos)
        return false;
    LineReader reader(line);
    return nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
}

const std::string* text_at(const Fields& obj, Key key) {
    const Value* v = obj.find(key, Value::Type::text);
    return v ? &v->text : nullptr;
}

bool fits_int32(std::int64_t n) {
    return n >= INT32_MIN && n <= INT32_MAX;
}

// One line after the header: an action, an undo or a redo; or why the rules refuse it at once.
struct Entry {
    enum class Kind { action, undo, redo } kind = Kind::action;
    Action action;
    std::string refused;
};

// A pitcher's name (or the name box's text) longer than the name rules allow was never written by the
// program: it is refused before it is kept in the game.
std::optional<Entry> longer_than_names_may_be(const std::string& name) {
    if (name.size() <= kMaxNameBytes)
        return std::nullopt;
    return Entry{Entry::Kind::action, {}, *name_problem(name)};
}

// A whole number under `key` that fits the log's numbers.
std::optional<std::int32_t> int32_at(const Fields& obj, Key key) {
    const Value* v = obj.find(key, Value::Type::whole);
    if (!v || !fits_int32(v->whole))
        return std::nullopt;
    return static_cast<std::int32_t>(v->whole);
}

// A spot written as [x,y], each a whole number the log can hold.
std::optional<FieldSpot> spot_at(const Fields& obj) {
    const Value* v = obj.find(Key::spot, Value::Type::list);
    if (!v || v->numbers.size() != 2 || !std::ranges::all_of(v->numbers, fits_int32))
        return std::nullopt;
    return FieldSpot{static_cast<std::int32_t>(v->numbers[0]), static_cast<std::int32_t>(v->numbers[1]),
                     true};
}

// A side written as "L", "R" (and "S" where `both` allows it); an empty text or no key is unknown (0).
std::optional<char> side_at(const Fields& obj, Key key, bool both) {
    const std::string* s = text_at(obj, key);
    if (!s)
        return obj.contains(key) ? std::nullopt : std::optional<char>(0);
    if (s->empty())
        return 0;
    if (*s == "L" || *s == "R" || (both && *s == "S"))
        return (*s)[0];
    return std::nullopt;
}

// How many of the keys the line holds, each a text.
std::optional<std::size_t> texts_at(const Fields& obj, std::initializer_list<Key> keys) {
    std::size_t n = 0;
    for (const Key key : keys) {
        if (!obj.contains(key))
            continue;
        if (!text_at(obj, key))
            return std::nullopt;
        ++n;
    }
    return n;
}

// A pitch line's batter (slot, side, number and name), which the game's state gives again on replay:
// checked for its form, then left to the state.
bool batter_keys_fit(const Fields& obj, std::size_t& keys) {
    if (obj.contains(Key::slot)) {
        const std::optional<std::int32_t> slot = int32_at(obj, Key::slot);
        if (!slot || *slot < 1 || *slot > kLineupSlots)
            return false;
        ++keys;
    }
    if (obj.contains(Key::bats)) {
        if (!side_at(obj, Key::bats, false))
            return false;
        ++keys;
    }
    const std::optional<std::size_t> texts = texts_at(obj, {Key::batter_number, Key::batter_name});
    if (!texts)
        return false;
    keys += *texts;
    return true;
}

// The rest of a pitch line: its six codes, the hand and the name box text, then its batter.
std::optional<Entry> pitch_entry(const Fields& obj, int version) {
    const Value* codes = obj.find(Key::codes, Value::Type::list);
    const Value* hand = obj.find(Key::hand, Value::Type::whole);
    const std::string* name = text_at(obj, Key::name);
    std::size_t keys = 4;
    // Version 3 adds the pitch's speed, a whole km/h above 0 (its range is the rules' to check).
    std::optional<std::int32_t> kmh = 0;
    if (version >= 3 && obj.contains(Key::kmh)) {
        kmh = int32_at(obj, Key::kmh);
        ++keys;
    }
    // And where the ball in play went: two whole numbers of feet (their range is the rules' to check).
    std::optional<FieldSpot> spot = FieldSpot{};
    if (version >= 3 && obj.contains(Key::spot)) {
        spot = spot_at(obj);
        ++keys;
    }
    if (!codes || codes->numbers.size() != 6 || !hand || !name ||
        (version >= 2 && !batter_keys_fit(obj, keys)) || !kmh || (obj.contains(Key::kmh) && *kmh < 1) ||
        !spot || obj.size() != keys)
        return std::nullopt;
    if (std::optional<Entry> longer = longer_than_names_may_be(*name))
        return longer;
    // A pitch's batter comes from the lineup, which never takes a control character; a line that holds
    // one was not written by the program. (The name box text counts only on a pitcher's first pitch,
    // where the name rules judge it.)
    for (const Key key : {Key::batter_number, Key::batter_name})
        if (const std::string* v = text_at(obj, key); v && has_control_char(*v))
            return Entry{Entry::Kind::action, {}, std::string(kControlCharProblem)};
    PitchInput in;
    std::int32_t* fields[] = {&in.ball, &in.pos, &in.gb, &in.player, &in.bp, &in.bf, &in.hand};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
        const std::int64_t v = k < 6 ? codes->numbers[k] : hand->whole;
        if (!fits_int32(v)) // a code in range or not, but a number the log can hold
            return std::nullopt;
        *fields[k] = static_cast<std::int32_t>(v);
    }
    in.name = *name;
    in.kmh = *kmh;
    in.spot = *spot;
    return Entry{Entry::Kind::action, pitch_action(std::move(in)), {}};
}

// A lineup entry: its slot, number, name and side, and `other` keys beside them.
std::optional<LineupSlot> lineup_slot(const Fields& obj, std::size_t other) {
    const std::optional<std::int32_t> slot = int32_at(obj, Key::slot);
    const std::optional<char> bats = side_at(obj, Key::bats, true);
    const std::optional<std::size_t> texts = texts_at(obj, {Key::number, Key::name});
    if (!slot || !bats || !texts || obj.size() != other + 1 + *texts + (obj.contains(Key::bats) ? 1 : 0))
        return std::nullopt;
    LineupSlot s{*slot, {}};
    if (const std::string* number = text_at(obj, Key::number))
        s.batter.number = *number;
    if (const std::string* name = text_at(obj, Key::name))
        s.batter.name = *name;
    s.batter.bats = *bats;
    return s;
}

// The rest of the lines of version 2 and later: a pitcher corrected, the game's details, a lineup change,
// the batter up, and the side he bats from.
std::optional<Entry> other_entry(const std::string& name, const Fields& obj, int version) {
    Action a;
    if (name == "rename") {
        const std::optional<std::int32_t> pitcher = int32_at(obj, Key::pitcher),
                                          hand = int32_at(obj, Key::hand);
        const std::string* who = text_at(obj, Key::name);
        if (obj.size() != 4 || !pitcher || !hand || !who)
            return std::nullopt;
        if (std::optional<Entry> longer = longer_than_names_may_be(*who))
            return longer;
        a = rename_action(*pitcher, *who, *hand);
    } else if (name == "game_info") {
        GameInfo info;
        for (const InfoField& f : kInfoFields)
            if (const std::string* v = text_at(obj, f.key))
                info.*f.field = *v;
        a = game_info_action(std::move(info));
        const std::optional<std::size_t> texts =
            texts_at(obj, {Key::date, Key::team, Key::opponent, Key::venue, Key::level, Key::notes});
        if (!texts || obj.size() != 1 + *texts)
            return std::nullopt;
    } else if (name == "lineup" && obj.contains(Key::slots)) {
        // Since version 3: the slots one change filled, and the batter up chosen with them.
        const Value* list = obj.find(Key::slots, Value::Type::list);
        const std::optional<std::int32_t> up = obj.contains(Key::up) ? int32_at(obj, Key::up) : 0;
        if (version < 3 || !list || list->size() == 0 || list->size() > kLineupSlots || !up ||
            obj.size() != 2 + (obj.contains(Key::up) ? 1 : 0) || !list->numbers.empty())
            return std::nullopt;
        std::vector<LineupSlot> filled;
        filled.reserve(list->size());
        for (const Fields& s : list->list_objects()) {
            std::optional<LineupSlot> one = lineup_slot(s, 0);
            if (!one)
                return std::nullopt;
            filled.push_back(std::move(*one));
        }
        a = lineup_action(std::move(filled), *up);
    } else if (name == "lineup") {
        std::optional<LineupSlot> one = lineup_slot(obj, 1);
        if (!one)
            return std::nullopt;
        a = lineup_action(one->slot, std::move(one->batter));
    } else if (name == "batter_up") {
        const std::optional<std::int32_t> slot = int32_at(obj, Key::slot);
        if (!slot || obj.size() != 2)
            return std::nullopt;
        a = batter_up_action(*slot);
    } else if (name == "bats") {
        const std::optional<char> side = side_at(obj, Key::hand, false);
        if (!side || !*side || obj.size() != 2)
            return std::nullopt;
        a = side_action(*side);
    } else {
        return std::nullopt;
    }
    return Entry{Entry::Kind::action, std::move(a), {}};
}

// The entry of a line read into `obj`.
std::optional<Entry> entry_of(const Fields& obj, int version) {
    const std::string* what = text_at(obj, Key::do_);
    if (!what)
        return std::nullopt;
    const std::string& name = *what;
    if (name == "pitch")
        return pitch_entry(obj, version);
    if (version >= 2)
        if (std::optional<Entry> e = other_entry(name, obj, version))
            return e;
    if (obj.size() != 1)
        return std::nullopt;
    if (name == "undo" || name == "redo")
        return Entry{name == "undo" ? Entry::Kind::undo : Entry::Kind::redo, {}, {}};
    for (const ActionName& a : kActionNames)
        if (name == a.name && (a.kind == ActionKind::next_batter || a.kind == ActionKind::runner_out ||
                               a.kind == ActionKind::change_pitcher))
            return Entry{Entry::Kind::action, plain_action(a.kind), {}};
    return std::nullopt;
}

std::string line_error(int line, std::string_view why) {
    return "第 " + std::to_string(line) + " 行：" + std::string(why);
}

// Empty when the header read into `obj` names this format at a version this program reads, which it
// gives, with the game's id when the header holds one.
std::string header_problem(const Fields& obj, int& version_read, std::string& id) {
    const std::string* format = text_at(obj, Key::format);
    const Value* version = obj.find(Key::version, Value::Type::whole);
    if (!format || *format != kFormatName || !version)
        return "不是比賽檔";
    const std::int64_t v = version->whole;
    if (v > kGameFormatVersion)
        return "比賽檔的格式版本 " + std::to_string(v) + " 比本程式新，請用新版程式開啟";
    const std::string* given = text_at(obj, Key::id);
    if (v < 1 || obj.size() != (given ? 3u : 2u) || (given && (v < 2 || !is_game_id(*given))))
        return "無法解讀";
    version_read = static_cast<int>(v);
    if (given)
        id = *given;
    return {};
}

// 16 bytes as a UUID's text: 8-4-4-4-12 lower-case hexadecimal digits.
std::string uuid_text(const unsigned char* bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Why the rules refuse an action, for the reader.
std::string refused(const ActionResult& r) {
    return "規則不接受此動作（" + (r.refusal.empty() ? std::string("打席尚未結束") : r.refusal) + "）";
}

// The game's actions and redo list as the lines so far leave them, each with the number of the line
// that entered it.
struct Lists {
    std::vector<Action>& actions;
    std::vector<Action>& redo;
    std::vector<int> action_lines, redo_lines;
};

// Takes one line's entry into the lists: an action joins the game and empties the redo list, an undo
// moves the last action to the redo list, a redo moves it back. Why not, or nothing when it is taken.
std::string take_entry(Lists& l, Entry&& e, int line) {
    if (!e.refused.empty())
        return std::move(e.refused);
    const bool undo = e.kind == Entry::Kind::undo;
    if (e.kind == Entry::Kind::action) {
        if (l.actions.size() >= kMaxActions)
            return std::string(kTooManyActions);
        l.actions.push_back(std::move(e.action));
        l.action_lines.push_back(line);
        l.redo.clear();
        l.redo_lines.clear();
        return {};
    }
    std::vector<Action>& from = undo ? l.actions : l.redo;
    std::vector<int>& from_lines = undo ? l.action_lines : l.redo_lines;
    if (from.empty())
        return undo ? "沒有可復原的動作" : "沒有可重做的動作";
    (undo ? l.redo : l.actions).push_back(std::move(from.back()));
    (undo ? l.redo_lines : l.action_lines).push_back(from_lines.back());
    from.pop_back();
    from_lines.pop_back();
    return {};
}

// Plays the game's actions by the rules once, then the actions its redo list would do again (its back
// first). The first action refused stops the reading at its line: the game is then the actions the
// lines before it had entered, without a redo list. Empty, or why the rules refused it.
std::string play(Lists& l, int& error_line) {
    auto log = std::make_unique<PitchLog>();
    log->reset();
    const std::size_t n = l.actions.size();
    for (std::size_t i = 0; i < n; ++i)
        if (const ActionResult r = perform(*log, l.actions[i]); !r.applied) {
            error_line = l.action_lines[i];
            l.actions.resize(i);
            l.redo.clear();
            return refused(r);
        }
    for (std::size_t k = l.redo.size(); k-- > 0;)
        if (const ActionResult r = perform(*log, l.redo[k]); !r.applied) {
            error_line = l.redo_lines[k];
            l.actions.insert(l.actions.end(), std::make_move_iterator(l.redo.rbegin()),
                             std::make_move_iterator(l.redo.rbegin() +
                                                     static_cast<std::ptrdiff_t>(l.redo.size() - 1 - k)));
            l.redo.clear();
            return refused(r);
        }
    return {};
}

} // namespace

std::string new_game_id() {
    std::random_device random;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t r = random();
        for (int k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the standard variant
    return uuid_text(bytes);
}

std::string derived_game_id(std::string_view after_header) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(after_header.data(), after_header.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return uuid_text(digest);
}

bool is_game_id(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The id goes last, so that a header without one keeps the form every version of the program wrote.
std::string format_header(std::string_view id) {
    Line line;
    line["format"] = kFormatName;
    line["version"] = kGameFormatVersion;
    if (!id.empty())
        line["id"] = id;
    return text_of(line);
}

std::string action_line(const Action& a, const PitchBatterRef& batter) {
    Line line = do_object(kActionNames[static_cast<std::size_t>(a.kind)].name);
    switch (a.kind) {
    case ActionKind::pitch: {
        const PitchInput& in = a.pitch;
        line["codes"] = Line::array({in.ball, in.pos, in.gb, in.player, in.bp, in.bf});
        line["hand"] = in.hand;
        line["name"] = in.name;
        if (in.kmh != 0)
            line["kmh"] = in.kmh;
        if (in.spot.set)
            line["spot"] = Line::array({in.spot.x, in.spot.y});
        if (batter.slot) {
            line["slot"] = batter.slot;
            if (batter.batter->bats)
                line["bats"] = side_text(batter.batter->bats);
            if (!batter.batter->number.empty())
                line["batter_number"] = batter.batter->number;
            if (!batter.batter->name.empty())
                line["batter_name"] = batter.batter->name;
        }
        break;
    }
    case ActionKind::rename:
        line["pitcher"] = a.pitcher;
        line["name"] = a.pitch.name;
        line["hand"] = a.pitch.hand;
        break;
    case ActionKind::game_info:
        for (const InfoField& f : kInfoFields)
            line[key_name(f.key)] = (*a.info).*f.field;
        break;
    case ActionKind::lineup:
        // One slot alone keeps the line every version 2 reader knows.
        if (a.lineup->size() == 1 && a.slot == 0) {
            write_lineup_slot(line, a.lineup->front());
            break;
        }
        line["slots"] = Line::array();
        for (const LineupSlot& s : *a.lineup) {
            Line one = Line::object();
            write_lineup_slot(one, s);
            line["slots"].push_back(std::move(one));
        }
        if (a.slot != 0)
            line["up"] = a.slot;
        break;
    case ActionKind::batter_up:
        line["slot"] = a.slot;
        break;
    case ActionKind::bats:
        line["hand"] = side_text(a.batter->bats);
        break;
    case ActionKind::next_batter:
    case ActionKind::runner_out:
    case ActionKind::change_pitcher:
        break;
    }
    return text_of(line);
}

PitchBatterRef batter_of_pitch(const PitchLog& log, int i) {
    return {log.pitch_slot[static_cast<std::size_t>(i)], &log.pitch_bat[static_cast<std::size_t>(i)]};
}

std::string_view undo_line() {
    static const std::string line = text_of(do_object("undo"));
    return line;
}

std::string_view redo_line() {
    static const std::string line = text_of(do_object("redo"));
    return line;
}

std::string game_text(std::span<const Action> actions, std::span<const Action> redo, const PitchLog* log,
                      std::string_view id) {
    std::string text = format_header(id) + "\n";
    int pitch = 0; // the applied actions' pitches are the log's, in order
    for (const Action& a : actions)
        text += action_line(a, log && a.kind == ActionKind::pitch ? batter_of_pitch(*log, pitch++)
                                                                  : PitchBatterRef{}) +
                "\n";
    for (auto it = redo.rbegin(); it != redo.rend(); ++it)
        text += action_line(*it) + "\n";
    for (std::size_t i = 0; i < redo.size(); ++i)
        text += std::string(undo_line()) + "\n";
    return text;
}

// The lines are taken in order into the game's action list and redo list, an undo or a redo moving one
// action, and the rules then play the game once: reading is linear in the file's size, however many undo
// lines it holds. An action taken back and then replaced by another is no longer part of the game and is
// not played.
ReadGame read_game(std::string_view text, GameId identity) {
    ReadGame result;
    if (text.empty()) {
        result.error_line = 1;
        result.error = line_error(1, "檔案是空的");
        return result;
    }
    Lists lists{result.actions, result.redo, {}, {}};
    Fields fields; // each line's, reusing the room of the line before
    int line_no = 0, version = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++line_no;
        const std::size_t end = text.find('\n', start);
        const bool torn = end == std::string_view::npos; // every line is written with its line end
        const std::string_view line = text.substr(start, torn ? std::string_view::npos : end - start);
        start = torn ? text.size() : end + 1;

        std::string why;
        if (line_no > kMaxLines) {
            why = "檔案超過 " + std::to_string(kMaxLines) + " 行，其後不再讀取";
        } else if (line.size() > kMaxLineBytes) {
            why = "這一行超過 " + std::to_string(kMaxLineBytes >> 10) + " KB，其後不再讀取";
        } else if (!parse_line(line, fields)) {
            why = torn ? "最後一行不完整（寫入時中斷）" : line_no == 1 ? "不是比賽檔" : "無法解讀";
        } else if (line_no == 1) {
            why = header_problem(fields, version, result.id);
        } else if (std::optional<Entry> e = entry_of(fields, version)) {
            why = take_entry(lists, std::move(*e), line_no);
        } else {
            why = "無法解讀";
        }
        if (!why.empty()) {
            result.error_line = line_no;
            result.error = line_error(line_no, why);
            break;
        }
    }
    result.id_written = !result.id.empty();
    if (!result.id_written && identity == GameId::derived) {
        const std::size_t end = text.find('\n');
        result.id =
            derived_game_id(end == std::string_view::npos ? std::string_view() : text.substr(end + 1));
    }
    // A refusal by the rules comes from a line before any the reading stopped at.
    int refused_line = 0;
    if (const std::string why = play(lists, refused_line); !why.empty()) {
        result.error_line = refused_line;
        result.error = line_error(refused_line, why);
    }
    return result;
}

} // namespace pitch
