// SPDX-License-Identifier: GPL-3.0-or-later
// The pitch log: the one in-memory record of the game. Plain data, no window code.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pitch {

inline constexpr int kMaxPitches = 999;  // room for pitch numbers 1..999
inline constexpr int kPitcherSlots = 20; // slot 0 unused: pitcher numbers 1..19
inline constexpr int kMaxPitcherNo = kPitcherSlots - 1;

// The six recorded codes of one pitch, in stored order. Every code is 1-based; 0 means nothing stored.
struct PitchRecord {
    std::int32_t ball = 0;   // pitch type, 1..11
    std::int32_t pos = 0;    // location, 1..9
    std::int32_t gb = 0;     // strike / ball / intentional ball, 1..3
    std::int32_t player = 0; // batter status, 1..15
    std::int32_t bp = 0;     // batted-ball direction, 1..5
    std::int32_t bf = 0;     // batted-ball trajectory, 1..5

    bool operator==(const PitchRecord&) const = default;
};

// Names the fields a report may group or filter by.
enum class Field { ball, pos, gb, player, bp, bf };

inline std::int32_t field_of(const PitchRecord& r, Field f) {
    switch (f) {
    case Field::ball:
        return r.ball;
    case Field::pos:
        return r.pos;
    case Field::gb:
        return r.gb;
    case Field::player:
        return r.player;
    case Field::bp:
        return r.bp;
    case Field::bf:
        return r.bf;
    }
    return 0;
}

// The game's details, as the scorer gave them; every text UTF-8, empty where not given.
struct GameInfo {
    std::string date; // YYYY-MM-DD
    std::string team, opponent, venue, level, notes;

    bool operator==(const GameInfo&) const = default;
};

// A batter of the opponent: in a slot of the lineup, or the one a pitch was thrown to.
struct Batter {
    std::string number, name; // empty where unknown
    char bats = 0;            // in the lineup 'L', 'R' or 'S' (both sides); for a pitch the side he
                              // batted from, 'L' or 'R'; 0 where unknown

    bool operator==(const Batter&) const = default;
};

inline constexpr int kLineupSlots = 9;

// Where a ball in play went, in whole feet from home plate: x positive toward first base's side,
// y out toward center field. Unset where the scorer marked no spot.
struct FieldSpot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool set = false;

    bool operator==(const FieldSpot&) const = default;
};

struct PitchLog {
    std::array<PitchRecord, kMaxPitches> pitch_rec{};
    // Context of each pitch, indexed like pitch_rec.
    std::array<std::int32_t, kMaxPitches> count_code{}; // 1..12, 0 for an intentional ball
    std::array<std::int32_t, kMaxPitches> pitch_batter{};
    std::array<std::int32_t, kMaxPitches> pitch_inning{};
    std::array<std::int32_t, kMaxPitches> pitch_outs{}; // outs before the at-bat's result
    std::array<std::int32_t, kMaxPitches> pitch_pitcher{};
    // Strikes and balls of the at-bat before each pitch, intentional balls included (their count code
    // is 0, so the code alone cannot give their count).
    std::array<std::int32_t, kMaxPitches> pitch_strikes{};
    std::array<std::int32_t, kMaxPitches> pitch_balls{};
    std::array<std::int32_t, kMaxPitches> pitch_kmh{}; // radar speed in whole km/h; 0: not measured
    std::array<FieldSpot, kMaxPitches> pitch_spot{};   // where the ball in play went, where marked
    // Per pitcher, indexed by pitcher number.
    std::array<std::string, kPitcherSlots> pitcher_name{};  // UTF-8, always representable in CP950
    std::array<std::int32_t, kPitcherSlots> pitcher_hand{}; // 1 left, 2 right, 0 before his first pitch

    // The batters, which the reports do not read: who each pitch was thrown to and from which side,
    // the opponent's lineup (slot 0 unused), the slot of the batter up and a side chosen for his plate
    // appearance (0: the side his lineup entry gives), and the game's details.
    std::array<std::int32_t, kMaxPitches> pitch_slot{};
    std::array<Batter, kMaxPitches> pitch_bat{};
    std::array<Batter, kLineupSlots + 1> lineup{};
    std::int32_t slot_up = 1;
    char side_up = 0;
    bool switch_up = false; // the batter up bats from both sides (his entry at his first pitch)
    GameInfo info;

    std::int32_t pitch_n = 0;
    std::int32_t batter_no = 1;
    std::int32_t inning_no = 1;
    std::int32_t out_n = 0;
    std::int32_t pitcher_no = 1;
    std::int32_t name_taken = 0;
    bool atbat_over = false;
    std::int32_t hit_n = 0;
    std::int32_t bad_n = 0;
    std::int32_t miss_n = 0;
    std::int32_t fly_n = 0;
    std::int32_t dp_n = 0;
    std::int32_t bunt_n = 0;

    // The live count.
    std::int32_t strike_now = 0;
    std::int32_t ball_now = 0;
    std::int32_t strike_total = 0;
    std::int32_t ball_total = 0;

    // Back to the state of a new game (every table zero, batter, inning and pitcher 1).
    // Copied from a log kept aside, not from a temporary: a log is large, and a stack that must grow
    // for one faults where the address space is short.
    void reset() {
        static const PitchLog fresh{};
        *this = fresh;
    }

    bool operator==(const PitchLog&) const = default;

    // First and last index of pitcher p's pitches; first > last when he owns none. Pitcher numbers
    // never decrease along the log, so the span holds his pitches alone.
    struct Span {
        int first = 0;
        int last = -1;
        bool empty() const { return first > last; }
    };
    Span span_of(std::int32_t p) const;
};

// A report's paging counter (the pitcher its next display step shows) once the log may have lost
// pitchers: one past the last pitcher starts again at pitcher 1, as the display step wraps.
inline std::int32_t paging_in_range(std::int32_t next, const PitchLog& log) {
    return next > log.pitcher_no ? 1 : next;
}

} // namespace pitch
