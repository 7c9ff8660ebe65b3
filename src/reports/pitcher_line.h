// SPDX-License-Identifier: GPL-3.0-or-later
// The pitcher's line: innings pitched, batters faced, strikeouts, walks, hits and how his plate
// appearances went, derived from the pitches alone (never typed). The rules for what counts live here
// once; the panel, the exports and the season window all read them. Plain C++.
#pragma once

#include "log/pitch_log.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

struct PitcherLine {
    std::string pitcher;
    int outs = 0;    // outs recorded while he was on the mound: innings pitched × 3
    int batters = 0; // plate appearances he pitched in
    int strikeouts = 0, strikeouts_looking = 0; // looking: the third strike was called
    int walks = 0, intentional_walks = 0;       // walks count the intentional ones too
    int hit_by_pitch = 0;
    int hits = 0;
    int first_pitch_strikes = 0;    // plate appearances whose first pitch (0-0) was a strike
    int won_after_first_strike = 0; // of them, those that ended in an out
    int balls_in_play = 0, ground_balls = 0, fly_balls = 0; // fly balls: 高飛 and 平飛

    PitcherLine& operator+=(const PitcherLine& o);
    bool operator==(const PitcherLine&) const = default;
};

// What the line needs of one pitch.
struct LinePitch {
    PitchRecord rec;
    std::int32_t batter = 0; // its plate appearance number in the game
    std::int32_t strikes_before = 0, balls_before = 0;
    int outs = 0; // outs recorded from this pitch until the game's next pitch
};

// Whether a pitch ended its plate appearance: a ball put in play or another result of the batter, the
// third strike (a foul never makes it) or the fourth ball.
bool ends_plate_appearance(const PitchRecord& r, std::int32_t strikes_before, std::int32_t balls_before);

// Outs made between a pitch thrown at (inning, outs) and the state (next_inning, next_outs) of the next
// pitch: an inning ended in between counts its outs up to the third.
int outs_between(std::int32_t inning, std::int32_t outs, std::int32_t next_inning, std::int32_t next_outs);

// Outs after the game's last pitch when nothing follows it: the outs its result makes (once it ended the
// plate appearance), up to the third of the inning.
int outs_of_last_pitch(const PitchRecord& r, std::int32_t strikes_before, std::int32_t balls_before,
                       std::int32_t outs);

// Counts a pitcher's pitches of one game, in order, into his line.
class LineCounter {
  public:
    void add(const LinePitch& p);
    const PitcherLine& line() const { return line_; }
    PitcherLine& line() { return line_; }

  private:
    PitcherLine line_;
    std::int32_t last_batter_ = 0;
    bool first_strike_ = false; // the plate appearance under way began with a strike
};

// The line of pitcher p of the log (his name as the log holds it). The outs after the log's last pitch
// are the live count's, with the outs of an ended plate appearance whose next batter is not called yet.
PitcherLine pitcher_line(const PitchLog& log, std::int32_t p);
// Every pitcher who has pitched, in order of appearance.
std::vector<PitcherLine> pitcher_lines(const PitchLog& log);

// Innings pitched as a scorer writes them: whole innings, a point, the outs of the last one ("5.2").
std::string innings_text(int outs);
// won × 100 / first-pitch strikes with one decimal ("75.0%"); "-" with none.
std::string won_share_text(const PitcherLine& l);
// The line in three short rows for the panel and the printed summary:
// "5.2 局 打者 21 被安打 4 滾地 5 飛球 4" / "三振 6（看 2） 四壞 2（故意 1） 觸身 1" /
// "首球好球後勝 9/12（75.0%）"
std::string line_text(const PitcherLine& l);

// The columns of the line as a table: heading and value, in the order of the CSV file.
inline constexpr std::string_view kLineCsvHeader =
    "pitcher,innings,batters,strikeouts,strikeouts_looking,walks,intentional_walks,hit_by_pitch,hits,"
    "first_pitch_strikes,ground_balls,fly_balls";
// Chinese headings of the same columns, for the workbook and the season window.
inline constexpr std::string_view kLineHeadings[] = {"投手",   "局數",     "打者",     "三振",
                                                     "看三振", "四壞",     "故意四壞", "觸身",
                                                     "被安打", "首球好球", "滾地",     "飛球"};
// The values of those columns (innings as "5.2").
std::vector<std::string> line_fields(const PitcherLine& l);
// The columns after the pitcher and the innings (batters to fly balls), as numbers.
std::array<int, std::size(kLineHeadings) - 2> line_counts(const PitcherLine& l);

// Every pitcher's line as CSV rows: the header, a row per pitcher, CR LF (write_csv_file adds the
// byte-order mark).
std::string pitcher_lines_csv(const PitchLog& log);

} // namespace pitch
