// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/roster.h"

#include "entry/pitcher_name.h"
#include "text/dates.h"

#include <algorithm>

namespace pitch {
namespace {

// One CSV record from `text` at `at`, which moves past it and its line end; `lines` counts the line
// ends read, quoted ones too. Nothing when a quote is left open.
std::optional<std::vector<std::string>> record(std::string_view text, std::size_t& at, int& lines) {
    // Starting with one field makes an empty line a record of one empty field, by which
    // read_roster_csv() knows it as blank.
    std::vector<std::string> fields(1);
    bool quoted = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" reads as a"b. This must be
            // tested before the closing quote, which would otherwise match its first half.
            if (c == '"' && at < text.size() && text[at] == '"') {
                fields.back() += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                // A line end within quotes belongs to the field, yet it is counted so that later
                // records keep their true line numbers.
                lines += c == '\n';
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n' || c == '\r') {
            // CR LF is taken as one line end; otherwise the LF would count as a further, empty
            // line.
            if (c == '\r' && at < text.size() && text[at] == '\n')
                ++at;
            ++lines;
            return fields;
        } else {
            fields.back() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // The text ran out without a line end, so the last record is returned as it stands.
    return fields;
}

std::string trimmed(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    const auto start = std::find_if_not(s.begin(), s.end(), blank);
    return std::string(start, s.end());
}

} // namespace

// Gives the first problem found, or an empty text. Only the name is required; the number, the hand
// and the birth date may each be empty.
std::string roster_problem(const RosterPlayer& p) {
    if (p.name.empty())
        return "球員要有名字。";
    if (const std::optional<std::string> why = name_problem(p.name))
        return *why;
    if (p.number.size() > 3 ||
        !std::all_of(p.number.begin(), p.number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "背號是 0 到 3 位的數字：「" + p.number + "」。";
    if (!p.throws.empty() && p.throws != "R" && p.throws != "L")
        return "投球的手寫 R 或 L：「" + p.throws + "」。";
    if (!p.birth_date.empty())
        if (const std::string_view why = date_problem(p.birth_date); !why.empty())
            return "生日「" + p.birth_date + "」：" + std::string(why);
    return {};
}

std::vector<RosterLine> read_roster_csv(std::string_view text) {
    // The byte order mark would otherwise stick to the first field and keep the header from being
    // recognised.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<RosterLine> out;
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        const int here = line;
        const std::optional<std::vector<std::string>> f = record(text, at, line);
        if (!f) {
            out.push_back({here, std::nullopt, "引號沒有結束"});
            break;
        }
        // Only a lone empty field is a blank line; ",,," has four fields and is refused for its
        // missing name.
        if (f->size() == 1 && trimmed((*f)[0]).empty())
            continue; // a blank line
        if (here == 1 && trimmed((*f)[0]) == "name")
            continue; // the header
        if (f->size() != 4) {
            out.push_back({here, std::nullopt,
                           "要有 4 個欄位（name,number,throws,birth_date），這一行有 " +
                               std::to_string(f->size()) + " 個"});
            continue;
        }
        RosterPlayer p{trimmed((*f)[0]), trimmed((*f)[1]), trimmed((*f)[2]), trimmed((*f)[3]), false};
        // Small letters are raised before the check, as roster_problem() accepts only R and L.
        std::transform(p.throws.begin(), p.throws.end(), p.throws.begin(), [](char c) {
            return c == 'r' ? 'R' : c == 'l' ? 'L' : c;
        });
        if (std::string why = roster_problem(p); !why.empty())
            out.push_back({here, std::nullopt, std::move(why)});
        else
            out.push_back({here, std::move(p), {}});
    }
    return out;
}

// Each row stands alone: a refused one makes the result false, but the rows after it are still
// put. `known` is a copy, so the caller's list does not change.
bool import_roster(std::string_view csv, std::vector<RosterPlayer> known,
                   const std::function<std::string(const RosterPlayer&)>& put,
                   const std::function<void(const std::string&)>& tell) {
    bool all = true;
    for (RosterLine& line : read_roster_csv(csv)) {
        std::string why = std::move(line.refused);
        bool added = true;
        if (line.player) {
            const auto was = std::find_if(known.begin(), known.end(),
                                          [&](const RosterPlayer& p) { return p.name == line.player->name; });
            added = was == known.end();
            // The CSV has no column for this, so every row is read as not retired; without the
            // copy, an update would bring a retired player back.
            if (!added)
                line.player->retired = was->retired;
            // An empty answer from `put` means the player was taken; any other text is the reason
            // for refusing him.
            why = put(*line.player);
            if (added && why.empty())
                known.push_back(*line.player); // a later row of his updates him
        }
        all = all && why.empty();
        tell(why.empty() ? (added ? "added " : "updated ") + line.player->name
                         : "refused " + std::to_string(line.line) + ": " + why);
    }
    return all;
}

std::vector<RosterPlayer> roster_matches(const std::vector<RosterPlayer>& roster, std::string_view typed) {
    std::vector<RosterPlayer> found;
    // Every name starts with an empty text, so without this the whole active roster would match.
    if (typed.empty())
        return found;
    // Matches beginnings only, of the name or the number: "1" finds numbers 1 and 12 but not 21.
    for (const RosterPlayer& p : roster)
        if (!p.retired && (std::string_view(p.name).starts_with(typed) ||
                           (!p.number.empty() && std::string_view(p.number).starts_with(typed))))
            found.push_back(p);
    return found;
}

} // namespace pitch
