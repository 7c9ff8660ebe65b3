// SPDX-License-Identifier: GPL-3.0-or-later
// The entry operations on the pitch log: record a pitch, next batter, runner out, change of pitcher.
// Window-free; the main window reads its controls into a PitchInput and shows the log afterwards.
#pragma once

#include "log/pitch_log.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pitch {

// What the observer chose for one pitch, and the name box and hand as they stand.
struct PitchInput {
    std::int32_t ball = 1, pos = 1, gb = 1, player = 1, bp = 1, bf = 1;
    std::int32_t hand = 1;
    std::string name;
    std::int32_t kmh = 0; // the radar's speed in whole km/h; 0: not measured
    FieldSpot spot;       // where the ball in play went, where the scorer marked it

    bool operator==(const PitchInput&) const = default;
};

enum class RecordResult {
    recorded,
    invalid,     // an impossible combination: "輸入錯誤"
    log_full,    // 999 pitches are recorded already
    at_bat_over, // the at-bat has ended and waits for the next batter
    bad_code,    // a code outside its table (only a file or a caller can send one, never the window)
    bad_name,    // a name to be stored that no report could carry (see name_problem)
    bad_speed,   // a speed outside kMinKmh..kMaxKmh (only a file or a caller can send one)
    bad_spot,    // a spot farther than kMaxSpotFeet, or on a pitch no ball was hit from (idem)
};

// The farthest a spot lies from home plate along either axis, in feet: past every fence.
inline constexpr std::int32_t kMaxSpotFeet = 600;

// The message the main window shows for a refused entry (empty for a recorded one).
const char* refusal_text(RecordResult r);

// Why the combination of batter status, strike/ball, direction and trajectory is impossible with `out_n`
// outs before the pitch, in words the observer acts on; empty when it is possible. The one rule of
// combinations: valid_combination() and record_pitch() both ask it.
std::string_view invalid_reason(std::int32_t player, std::int32_t gb, std::int32_t bp, std::int32_t bf,
                                std::int32_t out_n);
inline bool valid_combination(std::int32_t player, std::int32_t gb, std::int32_t bp, std::int32_t bf,
                              std::int32_t out_n) {
    return invalid_reason(player, gb, bp, bf, out_n).empty();
}

// Whether every code of the input lies in its table, the hand included.
bool codes_in_range(const PitchInput& in);

// What entering a pitch did, and for a refused one why, as the rule that refused it found: what makes the
// combination impossible, what is wrong with the name, or refusal_text() where that says it all.
struct PitchResult {
    RecordResult result = RecordResult::recorded;
    std::string reason; // empty when recorded
};

// Validates and appends one pitch with its context; on anything but `recorded` nothing changes.
PitchResult enter_pitch(PitchLog& log, const PitchInput& in);
// The same, for a caller that needs only what happened.
inline RecordResult record_pitch(PitchLog& log, const PitchInput& in) {
    return enter_pitch(log, in).result;
}

// Outs that the next-batter step adds for the pitch that ended the at-bat.
std::int32_t outs_made(std::int32_t player, std::int32_t gb);

// Calls the next batter once the at-bat has ended; does nothing while it is under way.
void next_batter(PitchLog& log);

// One out made by a runner, at any time.
void runner_out(PitchLog& log);

// Corrects the name and hand of pitcher `pitcher` as if he had been entered so at his first pitch.
enum class RenameResult {
    renamed,
    unchanged,       // the same name and hand: nothing to do
    no_such_pitcher, // not a pitcher of this game who has pitched
    bad_name,        // a name the name rules refuse
    bad_hand,        // a hand outside 1 (left) and 2 (right)
};
RenameResult rename_pitcher(PitchLog& log, std::int32_t pitcher, const std::string& name, std::int32_t hand);
// The message for a refused correction (empty for renamed and unchanged).
const char* rename_refusal(RenameResult r);

// Brings in a new pitcher. Returns false, changing nothing, when all pitcher numbers are in use.
bool change_pitcher(PitchLog& log);
inline constexpr const char* kPitcherLimitText = "投手人數已達上限（19 位），無法再換投手。";

} // namespace pitch
