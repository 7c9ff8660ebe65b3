// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of a game, shared by the crash journal and saved game files: UTF-8, one JSON object
// a line, each line ending in '\n'. The first line names the format and its version:
//   {"format":"pitchgame","version":3,"id":"3f0c9a4e-5b1d-4c2a-9e8f-0a1b2c3d4e5f"}
// The id is the game's identity, made when the game begins and kept by its journal and its files; a
// file without one (older files) is known by an identity taken from its action lines instead.
// then one line per action, undo or redo, in the order they happened:
//   {"do":"pitch","codes":[ball,pos,gb,player,bp,bf],"hand":1,"name":"王建民",
//    "slot":3,"bats":"R","batter_number":"12","batter_name":"陳"}   (the batter's keys where known)
//   {"do":"next_batter"}  {"do":"runner_out"}  {"do":"change_pitcher"}  {"do":"undo"}  {"do":"redo"}
//   {"do":"rename","pitcher":2,"name":"…","hand":2}
//   {"do":"game_info","date":"2026-12-16","team":"…","opponent":"…","venue":"…","level":"…","notes":"…"}
//   {"do":"lineup","slot":3,"number":"12","name":"陳","bats":"L"}   (bats "L", "R", "S" or "")
//   {"do":"lineup","slots":[{"slot":3,"number":"12","name":"陳","bats":"L"},…],"up":5}
//      (since version 3: the slots one change filled, and the batter up chosen with them, if any)
//   {"do":"batter_up","slot":5}  {"do":"bats","hand":"L"}
// Version 3 adds to a pitch line its speed where one was measured: "kmh":140 (whole km/h), and where
// the ball in play went where the scorer marked it: "spot":[-120,250] (feet from home plate, x toward
// first base's side, y toward center field).
// Version 1 files hold only the lines of its first five kinds, without a pitch's batter; they read as
// they always did. A pitch's batter is what the game's state gives on replay.
// The lines go through a JSON library both ways, held to what this program writes: a line with a repeated
// key, a number with a fraction, a raw control character, a lone surrogate, bytes that are not UTF-8 or
// anything after its object is unreadable.
#pragma once

#include "entry/game.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

inline constexpr int kGameFormatVersion = 3;

// The batter of a recorded pitch, for its line: slot 0 writes none.
struct PitchBatterRef {
    std::int32_t slot = 0;
    const Batter* batter = nullptr;
};
// The batter of the log's pitch i.
PitchBatterRef batter_of_pitch(const PitchLog& log, int i);
// The longest line that is read: a pitch line with the longest names takes a few hundred bytes.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;
// The most lines that are read: a full game with every action taken back and done again holds a few
// thousand. Bounds the time of reading a file of the shortest lines (undo after undo), which the limit
// on actions does not.
inline constexpr int kMaxLines = 1'000'000;

// A new game's identity: a random UUID (version 4), in lower case.
std::string new_game_id();
// The identity of a file whose header names none: the SHA-256 digest of its text after the header, in a
// UUID's form, so that the same file always gives the same identity.
std::string derived_game_id(std::string_view after_header);
// Whether the text has a UUID's form: 8-4-4-4-12 hexadecimal digits.
bool is_game_id(std::string_view text);

// The first line, without its line end; with the game's id when one is given.
std::string format_header(std::string_view id = {});
// One line for an action, without its line end.
std::string action_line(const Action& a, const PitchBatterRef& batter = {});
std::string_view undo_line();
std::string_view redo_line();

// A whole file: the header and one line per action. A redo list, if given, follows as the actions
// it would redo and as many undo lines, so that reading the text gives it back.
// The log the actions gave, when given, adds each pitch's batter.
std::string game_text(std::span<const Action> actions, std::span<const Action> redo = {},
                      const PitchLog* log = nullptr, std::string_view id = {});

// What reading a file gave: the game of its valid lines, and why the reading stopped if it did.
struct ReadGame {
    std::vector<Action> actions;
    std::vector<Action> redo; // the last undone action at the back
    int error_line = 0;       // 1-based number of the line that stopped the reading; 0 for none
    std::string error;        // the message for the user, naming that line; empty for none
    std::string id;           // the game's identity: the header's, or one taken from the text
    bool id_written = false;  // the header names it

    bool ok() const { return error_line == 0; }
};

// Whether reading takes the identity of a file whose header names none from its text (the library and
// the windows keep games by it), or leaves it empty where nothing uses it (an export): the digest's first
// use sets up its library, millions of instructions.
enum class GameId { derived, unused };

// Reads a journal or game file, playing its game by the rules. Stops at the first line that is
// unreadable, torn (a last line cut short), longer than kMaxLineBytes, of a newer format version, an undo
// or redo with nothing to take back or do again, or an action of the game refused by the rules; the lines
// before it are the result. Never throws on bad text.
ReadGame read_game(std::string_view text, GameId identity = GameId::derived);

} // namespace pitch
