// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of one pitcher that the main window's panel shows: what a coach asks the scorer for
// between innings. Read from the pitch log alone; plain C++.
#pragma once

#include "log/codes.h"
#include "log/pitch_log.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

struct PitcherFigures {
    std::string name;
    std::int32_t hand = 0; // 1 left, 2 right
    int pitches = 0;
    int strikes = 0;                // strike/ball code 1: balls in play and fouls are strikes
    int balls = 0;                  // codes 2 and 3
    int first_pitches = 0;          // his pitches thrown at 0-0
    int first_pitch_strikes = 0;    // of them, strikes
    int batters = 0;                // distinct batters he threw to
    int whiffs = 0;                 // swings and misses
    int hits = 0;                   // infield hits, outfield hits, home runs
    std::array<int, 9> locations{}; // pitches by location code - 1
    // Against left- and right-handed batters (a batter whose side is unknown counts in neither).
    struct Split {
        int pitches = 0, strikes = 0;
        std::array<int, 9> locations{};
    };
    Split vs_left, vs_right;
    // Every pitch as the filtered zone maps count it: what it was, its count situation (-1 for none,
    // an intentional ball) and the side its batter batted from.
    struct Counted {
        PitchRecord rec;
        int situation = -1;
        char bats = 0;
    };
    std::vector<Counted> counted;

    int at(std::int32_t pos) const { return locations[static_cast<std::size_t>(pos - 1)]; }
};

// Which batters a zone map counts, in the order its filter offers them.
enum class SideFilter { all, left, right };
inline constexpr std::array<std::string_view, 3> side_filter_labels{"全部", "對左打", "對右打"};

// His pitches by location code - 1 against the batters the filter keeps.
const std::array<int, 9>& zone_counts(const PitcherFigures& f, SideFilter side);

// What a pitch did, as a zone map may choose it: the label and which pitches it keeps.
struct ResultFilter {
    std::string_view label;
    bool (*keeps)(const PitchRecord&);
};
inline constexpr std::array<ResultFilter, 6> result_filters{{
    {"全部結果", [](const PitchRecord&) { return true; }},
    {"揮棒落空", [](const PitchRecord& r) { return r.player == status::swing_miss; }},
    {"好球未揮",
     [](const PitchRecord& r) { return r.player == status::no_swing && r.gb == gb_code::strike; }},
    {"壞球", [](const PitchRecord& r) { return r.gb != gb_code::strike; }},
    // Put in play: every result from a fly out on, but a hit-by-pitch.
    {"擊出",
     [](const PitchRecord& r) { return r.player >= status::fly_out && r.player != status::hit_by_pitch; }},
    {"安打", [](const PitchRecord& r) { return r.player >= status::infield_hit; }},
}};

// The choices of a zone map: the batters' side, one pitch type (0: all), one count situation (-1:
// all; else as the count-situation report orders them) and what the pitch did (a result_filters index).
struct ZoneFilter {
    SideFilter side = SideFilter::all;
    std::int32_t ball = 0;
    int situation = -1;
    int result = 0;
};
inline constexpr std::string_view kAllTypes = "全部球種", kAllCounts = "全部球數";

// By location code - 1: the pitches the filter keeps, and the pitches it keeps whatever they did (so
// that a cell's share is counts / of).
struct ZoneCounts {
    std::array<int, 9> counts{};
    std::array<int, 9> of{};
};
ZoneCounts zone_counts(const PitcherFigures& f, const ZoneFilter& filter);

// Counts one pitch into the figures, all but the batters: whether it was the first of its plate
// appearance (0-0), the side its batter batted from ('L', 'R', or 0 where unknown) and its count
// situation (-1: none).
void count_pitch(PitcherFigures& f, const PitchRecord& r, bool first_pitch, char bats, int situation = -1);

// Pitcher p's figures, his name and hand as the log holds them.
PitcherFigures pitcher_figures(const PitchLog& log, std::int32_t p);

// The figures of the pitcher on the mound. Until his first pitch stores his name and hand, they are
// what the name box and the hand choice hold now.
PitcherFigures current_pitcher_figures(const PitchLog& log, std::string_view name_box,
                                       std::int32_t hand_choice);

// strikes × 100 / pitches with one decimal and a point, an exact half rounded to even ("63.2%");
// "-" with no pitch.
std::string strike_rate_text(int strikes, int pitches);

// "12 球 好球率 58.3%": a split's pitches and strike rate.
std::string split_text(const PitcherFigures::Split& s);

// "12/20": first-pitch strikes over first pitches.
std::string first_pitch_text(const PitcherFigures& f);

// Where a pitch count stands against the limit per game (0: no limit).
enum class LimitState { normal, warning, alarm };
inline constexpr int kDefaultPitchLimit = 100;
LimitState limit_state(int pitches, int limit);

// The limit the pitcher on the mound is held to, and where his count stands against it: the scorer's own
// limit once he set one; until then what his day's table leaves him today where it sets a maximum
// (nothing left is reached at once), else the scorer's limit as it stands (the default).
struct HeldLimit {
    int limit = 0;       // 0: none
    bool by_day = false; // the day's table gave it
    LimitState state = LimitState::normal;
};
HeldLimit held_limit(int pitches, int own, bool own_set, std::optional<int> day_left);
// What the status bar says at the limit ("投球數已達上限（100 球）", "投球數已達當日上限（40 球）");
// empty below it.
std::string limit_reached_text(const HeldLimit& held);

} // namespace pitch
