// SPDX-License-Identifier: GPL-3.0-or-later
// The count-situation report: per pitcher, the pitch types and locations he chose in five ball-strike
// situations, with counts and shares. Window-free: a display step turns the log into report lines.
#pragma once

#include "log/codes.h"
#include "log/pitch_log.h"
#include "reports/share_count.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

// The five situations, in report order.
enum Situation : int { first_pitch, ahead, behind, even, full_count };
inline constexpr int kSituations = 5;

// A situation: the title line of its block and the count codes (strikes and balls before the pitch)
// that belong to it.
struct CountSituation {
    std::string_view title;
    std::span<const std::int32_t> codes;
};

namespace situation_codes {
inline constexpr std::array<std::int32_t, 1> first_pitch{1};        // 0-0
inline constexpr std::array<std::int32_t, 3> ahead{2, 3, 4};        // 1-0, 2-0, 2-1
inline constexpr std::array<std::int32_t, 5> behind{5, 6, 7, 8, 9}; // 0-1, 0-2, 0-3, 1-2, 1-3
inline constexpr std::array<std::int32_t, 2> even{11, 12};          // 1-1, 2-2
inline constexpr std::array<std::int32_t, 1> full_count{10};        // 2-3
} // namespace situation_codes

inline constexpr std::array<CountSituation, kSituations> count_situations{{
    {"第一球", situation_codes::first_pitch},
    {"球數領先", situation_codes::ahead},
    {"球數落後", situation_codes::behind},
    {"球數相同", situation_codes::even},
    {"兩好三壞", situation_codes::full_count},
}};

// The situation of a count code, or -1 for a code in none (0, the intentional ball).
constexpr int situation_of(std::int32_t count_code) {
    for (int s = 0; s < kSituations; ++s)
        for (std::int32_t c : count_situations[s].codes)
            if (c == count_code)
                return s;
    return -1;
}

// The working tables and paging counter of the report. The tallies are zero between display steps.
struct CountSituationReport {
    // Row s, cell b (1..11): pitches of situation s with pitch type b; cell 0 unused.
    std::array<std::array<std::int32_t, labels::ball.size() + 1>, kSituations> set_ball{};
    // Row s, cell p (1..9): pitches of situation s at location p; cell 0 unused.
    std::array<std::array<std::int32_t, labels::pos.size() + 1>, kSituations> set_pos{};
    std::array<std::int32_t, kSituations> set_ball_total{};
    std::array<std::int32_t, kSituations> set_pos_total{};
    // The pitcher number the next display step shows.
    std::int32_t set_pitcher_no = 1;

    // Counts the pitch type (location) of pitch i in situation s; a code out of range counts nowhere.
    void tally_ball(const PitchLog& log, int i, int s);
    void tally_pos(const PitchLog& log, int i, int s);

    // Back to zero tallies (the window's creation).
    void clear_tallies();

    // The display step: the report lines of pitcher set_pitcher_no, then on to the next pitcher
    // (after the last one back to 1). Leaves the tallies zero. The numbers of the lines that count a
    // code go to `counts` when it is given.
    std::vector<std::string> display_step(const PitchLog& log, std::vector<ShareCount>* counts = nullptr);
};

// What names pitcher i's report: "配球表之", i, "之" and his name.
std::string count_situation_name(std::int32_t i, std::string_view name);

// Name of pitcher i's report file: the chosen base followed by count_situation_name and ".txt".
// Throws CannotCreateFile when the name would send the file into another folder.
std::string count_situation_file_name(const std::string& base, std::int32_t i, std::string_view name);

} // namespace pitch
