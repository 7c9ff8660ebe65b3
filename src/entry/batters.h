// SPDX-License-Identifier: GPL-3.0-or-later
// The opponent's batters and the game's details: the lineup, the batter up and the side he bats from.
// Window-free entry operations on the log, like those of pitch_entry.h; the reports never read them.
#pragma once

#include "log/pitch_log.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pitch {

// Why the details cannot be taken (a bad date, a text that no report could carry), or empty.
std::string game_info_problem(const GameInfo& info);
// What the game details dialog also refuses in the notes: a control character but a line break or a tab.
std::string typed_notes_problem(std::string_view notes);
// Replaces the game's details; false, changing nothing, when they are the same.
bool set_game_info(PitchLog& log, const GameInfo& info);

// Why a lineup entry cannot be taken for `slot` (slot outside 1-9, a hand other than L, R, S or none,
// a number or name the name rules refuse), or empty.
std::string lineup_problem(std::int32_t slot, const Batter& b);
// Puts a batter in a slot. It holds from the plate appearance under way when that has no pitch yet,
// else from the next. False, changing nothing, when the slot holds him already.
bool set_lineup(PitchLog& log, std::int32_t slot, const Batter& b);

// Makes `slot` the slot of the batter up, for charting that starts mid-game or a correction. Only
// before the plate appearance's first pitch; false, changing nothing, otherwise or when it is already.
bool set_batter_up(PitchLog& log, std::int32_t slot);

// Whether the plate appearance under way has a pitch yet.
bool at_bat_started(const PitchLog& log);

// The batter up as the next pitch will record him: his slot's entry (or the one his first pitch
// recorded), batting from the side chosen for this plate appearance, else from his own side; a switch
// hitter from the side opposite the hand of the pitcher of each pitch (`pitcher_hand` 1 left, 2 right,
// for a pitcher yet to be named), also after a change of pitcher in mid plate appearance.
Batter batter_up(const PitchLog& log, std::int32_t pitcher_hand);
// The hand of the pitcher on the mound, or `named_hand` while he has not pitched.
std::int32_t pitching_hand(const PitchLog& log, std::int32_t named_hand);

// The side the batter up bats from for the rest of his plate appearance: 'L' or 'R'. False when that
// side was chosen already. (It does not depend on the pitcher's hand, so a replay gives the same.)
bool set_side(PitchLog& log, char side);

// Records the batter of pitch `i` (called by record_pitch) and moves the slot on at the next batter.
void record_batter(PitchLog& log, int i, std::int32_t pitcher_hand);
void next_slot(PitchLog& log);

// "左打", "右打" or "兩打" for a side 'L', 'R' or 'S'; empty for an unknown one.
std::string_view side_label(char bats);

// The game's details under the captions the scorer fills them in, in the dialog's order.
struct GameInfoField {
    std::string_view caption;
    std::string GameInfo::*value;
};
inline constexpr std::array<GameInfoField, 6> game_info_fields{{{"日期", &GameInfo::date},
                                                                {"我方球隊", &GameInfo::team},
                                                                {"對手", &GameInfo::opponent},
                                                                {"球場", &GameInfo::venue},
                                                                {"層級", &GameInfo::level},
                                                                {"備註", &GameInfo::notes}}};

// "第 3 棒 12 陳 右打": the slot, then number, name and side where known.
std::string batter_text(std::int32_t slot, const Batter& b);

} // namespace pitch
