// SPDX-License-Identifier: GPL-3.0-or-later
// Our team's roster: each player with his number, the hand he throws with and his birth date, so that the
// same boy is the same pitcher in every game and his age picks his rest table. The CSV a club keeps of it
// reads here. Plain C++.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

struct RosterPlayer {
    std::string name;
    std::string number;     // as the shirt says: "7", "07"; may be empty
    std::string throws;     // "R" or "L"; empty where not known
    std::string birth_date; // YYYY-MM-DD; empty where not known
    bool retired = false;   // no longer offered for new games; his games keep him

    bool operator==(const RosterPlayer&) const = default;
};

// Why a player cannot be kept so (no name, a bad number, hand or date), in Chinese, or empty.
std::string roster_problem(const RosterPlayer& player);

// The rows of a roster CSV ("name,number,throws,birth_date", RFC 4180, UTF-8, a byte-order mark and a
// header line allowed): each row's line number with its player, or why it cannot be taken.
struct RosterLine {
    int line = 0;
    std::optional<RosterPlayer> player;
    std::string refused;
};
std::vector<RosterLine> read_roster_csv(std::string_view text);

// Each row of a roster CSV onto the roster through `put` (a player: why not, or empty), told a line a
// row: "added NAME", "updated NAME" or "refused LINE: reason". `known` is the roster before: a player
// updated keeps whether he is retired. True when no row was refused.
bool import_roster(std::string_view csv, std::vector<RosterPlayer> known,
                   const std::function<std::string(const RosterPlayer&)>& put,
                   const std::function<void(const std::string&)>& tell);

// The players whose name or number starts with `typed` (a number matches whole or at its start), the
// retired left out, in the roster's order.
std::vector<RosterPlayer> roster_matches(const std::vector<RosterPlayer>& roster, std::string_view typed);

} // namespace pitch
