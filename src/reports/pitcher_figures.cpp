// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/pitcher_figures.h"

#include "log/codes.h"
#include "reports/count_situation.h"

namespace pitch {

// Turns one pitcher's logged pitches into totals, zone maps and short texts. pitcher_figures walks
// his span of the log and passes each pitch to count_pitch, which raises the running totals and
// also stores the pitch in `counted`. The side-only zone_counts returns an array filled on the
// way, while the filtered one recounts from `counted`. Batters are counted in pitcher_figures,
// because count_pitch never sees a batter number.
void count_pitch(PitcherFigures& f, const PitchRecord& r, bool first_pitch, char bats, int situation) {
    f.counted.push_back({r, situation, bats});
    const bool strike = r.gb == gb_code::strike;
    ++f.pitches;
    f.strikes += strike;
    f.balls += !strike;
    if (first_pitch) {
        ++f.first_pitches;
        f.first_pitch_strikes += strike;
    }
    f.whiffs += r.player == status::swing_miss;
    f.hits +=
        r.player == status::infield_hit || r.player == status::outfield_hit || r.player == status::home_run;
    const bool located = r.pos >= 1 && r.pos <= 9;
    // For pos 0 the cast wraps -1 to a huge index, so `cell` may be used only behind `located`.
    const auto cell = static_cast<std::size_t>(r.pos - 1);
    if (located)
        ++f.locations[cell];
    if (bats == 'L' || bats == 'R') {
        PitcherFigures::Split& s = bats == 'L' ? f.vs_left : f.vs_right;
        ++s.pitches;
        s.strikes += strike;
        if (located)
            ++s.locations[cell];
    }
}

PitcherFigures pitcher_figures(const PitchLog& log, std::int32_t p) {
    PitcherFigures f;
    // For another p the name stays empty and the hand 0, and the per-pitcher arrays are not read
    // out of range.
    if (p >= 1 && p < kPitcherSlots) {
        f.name = log.pitcher_name[p];
        f.hand = log.pitcher_hand[p];
    }
    const PitchLog::Span span = log.span_of(p);
    std::int32_t last_batter = 0; // batter numbers start at 1 and never decrease along the log
    for (int i = span.first; i <= span.last; ++i) {
        count_pitch(f, log.pitch_rec[i], log.pitch_strikes[i] == 0 && log.pitch_balls[i] == 0,
                    log.pitch_bat[static_cast<std::size_t>(i)].bats, situation_of(log.count_code[i]));
        // A changed number is therefore a new batter, and the starting 0 lets his first pitch
        // count one.
        if (log.pitch_batter[i] != last_batter) {
            ++f.batters;
            last_batter = log.pitch_batter[i];
        }
    }
    return f;
}

// The result refers into `f`, so it must not outlive the figures.
const std::array<int, 9>& zone_counts(const PitcherFigures& f, SideFilter side) {
    switch (side) {
    case SideFilter::left:
        return f.vs_left.locations;
    case SideFilter::right:
        return f.vs_right.locations;
    case SideFilter::all:
        break;
    }
    return f.locations;
}

ZoneCounts zone_counts(const PitcherFigures& f, const ZoneFilter& filter) {
    ZoneCounts z;
    const ResultFilter& result = result_filters[static_cast<std::size_t>(filter.result)];
    // 0 switches the side test off, so pitches with an unknown side count only when no side is
    // chosen.
    const char side = filter.side == SideFilter::left ? 'L' : filter.side == SideFilter::right ? 'R' : 0;
    for (const PitcherFigures::Counted& c : f.counted) {
        if ((side && c.bats != side) || (filter.ball && c.rec.ball != filter.ball) ||
            (filter.situation >= 0 && c.situation != filter.situation) || c.rec.pos < 1 || c.rec.pos > 9)
            continue;
        const auto cell = static_cast<std::size_t>(c.rec.pos - 1);
        // Raised before the result is tested, so a cell's `counts` cannot exceed its `of`.
        ++z.of[cell];
        z.counts[cell] += result.keeps(c.rec);
    }
    return z;
}

PitcherFigures current_pitcher_figures(const PitchLog& log, std::string_view name_box,
                                       std::int32_t hand_choice) {
    PitcherFigures f = pitcher_figures(log, log.pitcher_no);
    if (log.name_taken == 0) {
        f.name = name_box;
        f.hand = hand_choice;
    }
    return f;
}

std::string split_text(const PitcherFigures::Split& s) {
    return std::to_string(s.pitches) + " 球 好球率 " + strike_rate_text(s.strikes, s.pitches);
}

std::string strike_rate_text(int strikes, int pitches) {
    if (pitches <= 0)
        return "-";
    // Tenths of a percent in whole numbers, so the text never depends on binary rounding or the locale.
    const long long scaled = 1000LL * strikes;
    // 12 strikes of 19 give 631 rest 11; 22 exceeds 19, so 632 prints as 63.2%. 3 of 16 give 187
    // rest 8, an exact half on an odd value, so it becomes 188.
    long long tenths = scaled / pitches;
    const long long twice_rest = 2 * (scaled % pitches);
    if (twice_rest > pitches || (twice_rest == pitches && tenths % 2 == 1))
        ++tenths;
    return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10) + '%';
}

std::string first_pitch_text(const PitcherFigures& f) {
    return std::to_string(f.first_pitch_strikes) + '/' + std::to_string(f.first_pitches);
}

LimitState limit_state(int pitches, int limit) {
    if (limit <= 0)
        return LimitState::normal;
    // Tested before the warning, whose condition also holds here: with a limit of 40 the warning
    // covers 34 to 39.
    if (pitches >= limit)
        return LimitState::alarm;
    // From 85% of the limit on, in whole numbers: pitches / limit >= 85 / 100.
    return 100LL * pitches >= 85LL * limit ? LimitState::warning : LimitState::normal;
}

HeldLimit held_limit(int pitches, int own, bool own_set, std::optional<int> day_left) {
    if (own_set || !day_left)
        return {own, false, limit_state(pitches, own)};
    // limit_state reads 0 as no limit, so a day with nothing left has to become an alarm here.
    return {*day_left, true, *day_left == 0 ? LimitState::alarm : limit_state(pitches, *day_left)};
}

std::string limit_reached_text(const HeldLimit& held) {
    if (held.state != LimitState::alarm)
        return {};
    return (held.by_day ? "投球數已達當日上限（" : "投球數已達上限（") + std::to_string(held.limit) + " 球）";
}

} // namespace pitch
