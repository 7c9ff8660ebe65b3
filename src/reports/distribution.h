// SPDX-License-Identifier: GPL-3.0-or-later
// The distribution report: for one pitcher and one condition, how his pitch types and locations spread
// over the condition's values. Window-free; returns lines of text.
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

// A condition groups a pitcher's pitches by one recorded field; its values are the first `value_n`
// codes of that field's code group, in ascending order.
struct ResCondition {
    std::string_view name; // the item of the report window's condition choice
    Field field;
    const CodeGroup* values;
    std::int32_t value_n;
};

// Conditions 1..4 in the order of the window's choice.
inline constexpr std::array<ResCondition, 4> res_conditions{{
    {"打擊者狀態", Field::player, &RadioGroup_player, 15},
    {"擊出之球飛行方向", Field::bp, &RadioGroup_bp, 5},
    {"擊出之球飛行方式", Field::bf, &RadioGroup_bf, 5},
    // An intentional ball forms no group of its own, yet it counts in its type's and location's totals.
    {"好壞球", Field::gb, &RadioGroup_gb, 2},
}};

// One pitcher's block: the pitch-type text and the location text, one report line per entry (UTF-8,
// no line ends), and the numbers of each text's data lines.
struct ResBlock {
    std::vector<std::string> ball;
    std::vector<std::string> pos;
    std::vector<ShareCount> ball_counts;
    std::vector<ShareCount> pos_counts;
};

// The analysis over one log, with its working count tables (cell 0 unused). Between two values and
// after every build_res all cells are zero.
class Distribution {
  public:
    explicit Distribution(const PitchLog& log) : log_(log) {}

    // Sets every cell of the four tables to 0.
    void clear_res();
    // Adds pitcher p's pitches: all of them to the *_all tables, those whose field f holds v to
    // res_ball and res_pos.
    void count_res(Field f, std::int32_t v, std::int32_t p);
    // The block of pitcher p (1..19) under condition c (1..4).
    ResBlock build_res(std::int32_t c, std::int32_t p);

    std::array<std::int32_t, 12> res_ball{};     // pitch types 1..11 with the value
    std::array<std::int32_t, 10> res_pos{};      // locations 1..9 with the value
    std::array<std::int32_t, 12> res_ball_all{}; // pitch types 1..11, any value
    std::array<std::int32_t, 10> res_pos_all{};  // locations 1..9, any value

  private:
    void count_span(PitchLog::Span span, Field f, std::int32_t v);

    const PitchLog& log_;
};

// A data line of a block: a code's label, the n pitches of that code with the value, and their share of
// the code's t pitches.
std::string res_data_line(std::string_view label, std::int32_t n, std::int32_t t);

// What names one text (`part` "ball" or "pos") of pitcher k's block under condition c: the condition's
// name, "之", k, "之", his name, "之" and the part.
std::string res_block_name(std::int32_t c, std::int32_t k, std::string_view name, std::string_view part);

// Name of the file holding one text (`part` "ball" or "pos") of pitcher k's block under condition c:
// the chosen base, the block's name and ".txt".
// Throws CannotCreateFile when the name would send the file into another folder.
std::string res_file_name(const std::string& base, std::int32_t c, std::int32_t k, std::string_view name,
                          std::string_view part);

} // namespace pitch
