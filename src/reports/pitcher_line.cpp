// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/pitcher_line.h"

#include "entry/pitch_entry.h"
#include "log/codes.h"
#include "reports/pitcher_figures.h"
#include "text/csv.h"

#include <algorithm>

namespace pitch {

// Derives a pitcher's line from his pitches and formats it as text, table fields and CSV.
// pitcher_line works out the outs that follow each pitch and feeds LineCounter::add, which needs
// the pitches in game order: it spots a new plate appearance by a changed batter number and
// remembers until the end whether it began with a strike. Results count only on the pitch that
// ends the plate appearance, outs on every pitch. Adding two lines sums their counts and keeps the
// left one's name.
PitcherLine& PitcherLine::operator+=(const PitcherLine& o) {
    outs += o.outs;
    batters += o.batters;
    strikeouts += o.strikeouts;
    strikeouts_looking += o.strikeouts_looking;
    walks += o.walks;
    intentional_walks += o.intentional_walks;
    hit_by_pitch += o.hit_by_pitch;
    hits += o.hits;
    first_pitch_strikes += o.first_pitch_strikes;
    won_after_first_strike += o.won_after_first_strike;
    balls_in_play += o.balls_in_play;
    ground_balls += o.ground_balls;
    fly_balls += o.fly_balls;
    return *this;
}

// The counts are those before this pitch, so the third strike is tested against 2 and the fourth
// ball against 3. At 3 balls and 1 strike, a ball ends it but a called strike does not.
bool ends_plate_appearance(const PitchRecord& r, std::int32_t strikes_before, std::int32_t balls_before) {
    const bool strike = r.gb == gb_code::strike;
    return r.player >= status::fly_out || (strike && r.player != status::foul && strikes_before >= 2) ||
           (!strike && balls_before >= 3);
}

// From inning 3 with 1 out to inning 5 with 1 out: 2 to finish the third, 3 for the fourth and 1
// more make 6. Within one inning, a lowered out count gives 0, not a negative number.
int outs_between(std::int32_t inning, std::int32_t outs, std::int32_t next_inning, std::int32_t next_outs) {
    if (next_inning <= inning)
        return std::max(0, next_outs - outs);
    return (3 - outs) + 3 * (next_inning - inning - 1) + next_outs;
}

int outs_of_last_pitch(const PitchRecord& r, std::int32_t strikes_before, std::int32_t balls_before,
                       std::int32_t outs) {
    if (!ends_plate_appearance(r, strikes_before, balls_before))
        return 0;
    // With 2 out already, a result that makes two outs adds only one.
    return std::clamp(outs_made(r.player, r.gb), 0, std::max(0, 3 - outs));
}

void LineCounter::add(const LinePitch& p) {
    const PitchRecord& r = p.rec;
    const bool strike = r.gb == gb_code::strike;
    if (p.batter != last_batter_) {
        last_batter_ = p.batter;
        ++line_.batters;
        first_strike_ = false;
        // A plate appearance he took over in the middle has no first pitch of his.
        if (p.strikes_before == 0 && p.balls_before == 0 && strike) {
            first_strike_ = true;
            ++line_.first_pitch_strikes;
        }
    }
    // Added before the return below, so an out recorded between two pitches of the same plate
    // appearance is not lost.
    line_.outs += p.outs;
    if (!ends_plate_appearance(r, p.strikes_before, p.balls_before))
        return;
    const std::int32_t s = r.player;
    // The order of the branches matters: a called third strike is taken here, and a hit batter
    // next, before the test for a ball could count him as a walk.
    if (s == status::swing_miss || s == status::failed_bunt || (s == status::no_swing && strike)) {
        ++line_.strikeouts;
        line_.strikeouts_looking += s == status::no_swing;
    } else if (s == status::hit_by_pitch) {
        ++line_.hit_by_pitch;
    } else if (!strike) { // the fourth ball
        ++line_.walks;
        line_.intentional_walks += r.gb == gb_code::intentional;
    } else if (s != status::foul && r.bf != kNone) {
        ++line_.balls_in_play;
        line_.ground_balls += r.bf == 4;           // 滾地
        line_.fly_balls += r.bf == 2 || r.bf == 3; // 高飛, 平飛
    }
    // Kept outside the chain, so a hit counts whether or not its flight was recorded.
    line_.hits += s == status::infield_hit || s == status::outfield_hit || s == status::home_run;
    // first_strike_ stays false for a plate appearance taken over midway, so such an out is not
    // counted as won.
    line_.won_after_first_strike += first_strike_ && outs_made(s, r.gb) > 0;
}

PitcherLine pitcher_line(const PitchLog& log, std::int32_t p) {
    LineCounter counter;
    if (p >= 1 && p < kPitcherSlots)
        counter.line().pitcher = log.pitcher_name[static_cast<std::size_t>(p)];
    const PitchLog::Span span = log.span_of(p);
    for (int i = span.first; i <= span.last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        LinePitch lp{log.pitch_rec[at], log.pitch_batter[at], log.pitch_strikes[at], log.pitch_balls[at], 0};
        // The next pitch of the game may be another pitcher's; the outs in between still belong to
        // the one who threw this pitch.
        if (i + 1 < log.pitch_n) {
            lp.outs = outs_between(log.pitch_inning[at], log.pitch_outs[at], log.pitch_inning[at + 1],
                                   log.pitch_outs[at + 1]);
        } else {
            // The game as it stands: the ended plate appearance's outs count before its next batter.
            std::int32_t inning = log.inning_no, outs = log.out_n;
            if (log.atbat_over)
                outs += outs_made(lp.rec.player, lp.rec.gb);
            // Rolling over caps the inning at three: after a pitch at 2 out whose result makes
            // two, 4 becomes the next inning with 0, and outs_between gives 1.
            if (outs >= 3)
                ++inning, outs = 0;
            lp.outs = outs_between(log.pitch_inning[at], log.pitch_outs[at], inning, outs);
        }
        counter.add(lp);
    }
    return counter.line();
}

std::vector<PitcherLine> pitcher_lines(const PitchLog& log) {
    std::vector<PitcherLine> lines;
    for (std::int32_t p = 1; p <= log.pitcher_no && p < kPitcherSlots; ++p)
        if (!log.span_of(p).empty())
            lines.push_back(pitcher_line(log, p));
    return lines;
}

std::string innings_text(int outs) {
    return std::to_string(outs / 3) + '.' + std::to_string(outs % 3);
}

std::string won_share_text(const PitcherLine& l) {
    return strike_rate_text(l.won_after_first_strike, l.first_pitch_strikes);
}

std::string line_text(const PitcherLine& l) {
    const auto n = [](int v) { return std::to_string(v); };
    return innings_text(l.outs) + " 局 打者 " + n(l.batters) + " 被安打 " + n(l.hits) + " 滾地 " +
           n(l.ground_balls) + " 飛球 " + n(l.fly_balls) + "\n三振 " + n(l.strikeouts) + "（看 " +
           n(l.strikeouts_looking) + "） 四壞 " + n(l.walks) + "（故意 " + n(l.intentional_walks) +
           "） 觸身 " + n(l.hit_by_pitch) + "\n首球好球後勝 " + n(l.won_after_first_strike) + "/" +
           n(l.first_pitch_strikes) + "（" + won_share_text(l) + "）";
}

// The order must follow kLineHeadings after its first two entries. A missing value would not fail
// to compile but leave a 0 at the end.
std::array<int, std::size(kLineHeadings) - 2> line_counts(const PitcherLine& l) {
    return {l.batters,      l.strikeouts, l.strikeouts_looking,  l.walks,        l.intentional_walks,
            l.hit_by_pitch, l.hits,       l.first_pitch_strikes, l.ground_balls, l.fly_balls};
}

std::vector<std::string> line_fields(const PitcherLine& l) {
    std::vector<std::string> fields{l.pitcher, innings_text(l.outs)};
    for (int n : line_counts(l))
        fields.push_back(std::to_string(n));
    return fields;
}

std::string pitcher_lines_csv(const PitchLog& log) {
    // The header is a separate string from line_fields, so a new or moved column has to be changed
    // in both.
    std::string out(kLineCsvHeader);
    out += "\r\n";
    for (const PitcherLine& l : pitcher_lines(log))
        out += csv_row(line_fields(l));
    return out;
}

} // namespace pitch
