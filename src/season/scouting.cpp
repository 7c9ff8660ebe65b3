// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/scouting.h"

#include "entry/batters.h"
#include "entry/batters_record.h"
#include "reports/pitcher_line.h"
#include "text/csv.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace pitch {
namespace {

// Turns an opponent's plate appearances into batter lists, result tallies, spray marks, display
// text and CSV. For one batter, each pitch goes through the same counting step for his total, its
// type and its count situation, while the zone figures and the list of balls in play are filled
// beside them. The lists leave out batters with neither number nor name; the tallies and the CSV
// keep their rows. Nothing is kept between calls, but the lists rely on the rows' order, since the
// last row decides which game is the last and what a batter's latest slot is.
bool known(const Batter& b) {
    return !b.number.empty() || !b.name.empty();
}

// A ball put in play: a strike the batter hit into the field (not a foul, nor a bunt foul on the third
// strike), with its direction and trajectory.
bool put_in_play(const PitchRecord& r) {
    switch (r.player) {
    case status::no_swing:
    case status::swing_miss:
    case status::foul:
    case status::failed_bunt:
    case status::hit_by_pitch:
        return false;
    default:
        // Any other status counts only on a strike with both codes recorded, as a spray mark is
        // made from both.
        return r.gb == gb_code::strike && r.bp != kNone && r.bf != kNone;
    }
}

// Adds one pitch to one tally; the caller runs it once for each tally the pitch belongs to. The
// conditions add as 0 or 1.
void count(ResultTally& t, const ScoutPitch& p) {
    const PitchRecord& r = p.rec;
    const bool strike = r.gb == gb_code::strike;
    const bool in_play = put_in_play(r);
    ++t.pitches;
    t.strikes += strike;
    // Whatever is not a strike is a ball here, so strikes and balls always add up to pitches.
    t.balls += !strike;
    t.whiffs += r.player == status::swing_miss;
    t.fouls += r.player == status::foul;
    t.in_play += in_play;
    // The four cases exclude one another, as put_in_play refuses the first three statuses, so a
    // pitch adds at most one swing.
    t.swings += r.player == status::swing_miss || r.player == status::foul ||
                r.player == status::failed_bunt || in_play;
    t.hits +=
        r.player == status::infield_hit || r.player == status::outfield_hit || r.player == status::home_run;
    // The counts before the pitch decide this. A pitch that leaves the batter at the plate stops
    // here, so strikeouts and walks below see only last pitches.
    if (!ends_plate_appearance(r, p.strikes_before, p.balls_before))
        return;
    // A miss or a failed bunt that ends the appearance is strike three. A pitch he let pass must
    // also be a strike, since ball four ends the appearance with the same status.
    const bool third_strike = r.player == status::swing_miss || r.player == status::failed_bunt ||
                              (r.player == status::no_swing && strike);
    t.strikeouts += third_strike;
    // An ending pitch that is no strike is a walk, unless it hit him.
    t.walks += !strike && r.player != status::hit_by_pitch;
}

std::string text_of(std::string_view s) {
    return std::string(s);
}

} // namespace

std::string ending_of(const PlateAppearance& pa) {
    // back() on an empty list is undefined, and appearances may come without their pitches.
    if (pa.pitches.empty())
        return {};
    const ScoutPitch& last = pa.pitches.back();
    return appearance_ending(last.rec, last.strikes_before, last.balls_before, pa.under_way);
}

std::string batter_label(const OpponentBatter& b) {
    if (b.number.empty() && b.name.empty())
        return "（不明）";
    if (b.number.empty())
        return b.name;
    return b.name.empty() ? b.number : b.number + " " + b.name;
}

std::vector<OpponentBatter> opponent_batters(std::span<const PlateAppearance> appearances) {
    std::map<std::pair<std::string, std::string>, OpponentBatter> by_batter;
    for (const PlateAppearance& pa : appearances) {
        if (!known(pa.who))
            continue;
        // Number and name together are the key, so "12" with a name and "12" without one are two
        // batters. The first use creates the entry with zero appearances.
        OpponentBatter& b = by_batter[{pa.who.number, pa.who.name}];
        b.number = pa.who.number;
        b.name = pa.who.name;
        b.slot = pa.slot; // the rows come in date order: the last one is his latest
        ++b.appearances;
    }
    std::vector<OpponentBatter> batters;
    for (auto& [key, b] : by_batter)
        batters.push_back(std::move(b));
    // A number sorts by its value where it is one ("2" before "10"); an unknown slot goes last.
    const auto key = [](const OpponentBatter& b) {
        // At most eight digits, so stoi cannot overflow; longer or non-digit numbers get
        // 1,000,000,000 and sort after every real one in the same slot.
        const bool digits =
            !b.number.empty() && b.number.size() < 9 &&
            std::all_of(b.number.begin(), b.number.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Slot 0 becomes one past the last slot. "07" and "7" have the same value, and the text
        // then puts "07" first.
        return std::tuple(b.slot == 0 ? kLineupSlots + 1 : b.slot,
                          digits ? std::stoi(b.number) : 1'000'000'000, b.number, b.name);
    };
    std::stable_sort(batters.begin(), batters.end(),
                     [&](const OpponentBatter& a, const OpponentBatter& b) { return key(a) < key(b); });
    return batters;
}

std::vector<OpponentBatter> last_game_lineup(std::span<const PlateAppearance> appearances) {
    std::vector<OpponentBatter> lineup;
    if (appearances.empty())
        return lineup;
    // The last row names the game, so rows out of order would pick another one.
    const std::string& last_game = appearances.back().game_id;
    for (const PlateAppearance& pa : appearances) {
        if (pa.game_id != last_game || !known(pa.who))
            continue;
        const auto same = [&](const OpponentBatter& b) {
            return b.number == pa.who.number && b.name == pa.who.name;
        };
        const auto found = std::find_if(lineup.begin(), lineup.end(), same);
        // The slot stays that of his first appearance in the game, and the list keeps the order of
        // first appearances; a later one only raises the count.
        if (found == lineup.end())
            lineup.push_back({pa.who.number, pa.who.name, pa.slot, 1});
        else
            ++found->appearances;
    }
    return lineup;
}

std::vector<SprayMark> spray_marks(std::span<const BallInPlay> in_play) {
    std::vector<SprayMark> marks;
    marks.reserve(in_play.size());
    for (const BallInPlay& b : in_play)
        marks.push_back(spray_mark(b.direction, b.trajectory, b.result, b.spot));
    // Needs the complete list, so it runs after the loop and changes the marks in place.
    place_marks(marks);
    return marks;
}

BatterScouting scout_batter(std::span<const PlateAppearance> appearances) {
    BatterScouting s;
    std::string last_appearance;
    for (const PlateAppearance& pa : appearances) {
        // Tells count_pitch which pitch opened the appearance, so it is set again for each one.
        bool first = true;
        for (const ScoutPitch& p : pa.pitches) {
            count(s.total, p);
            // Type codes start at 1 and the array at 0: code 1 goes to index 0. A code out of
            // range would index outside the array, so it counts in the total alone.
            if (p.rec.ball >= 1 && p.rec.ball <= RadioGroup_ball.size())
                count(s.by_type[static_cast<std::size_t>(p.rec.ball - 1)], p);
            // A negative situation has no tally; the pitch still counts in the total and by type.
            if (const int situation = situation_of(p.count_code); situation >= 0)
                count(s.by_situation[static_cast<std::size_t>(situation)], p);
            count_pitch(s.seen, p.rec, first, p.bats);
            first = false;
            if (put_in_play(p.rec))
                s.in_play.push_back({p.rec.bp, p.rec.bf, p.rec.player, p.spot});
        }
        // Adds one per appearance with pitches, however many there are; one without pitches adds
        // none.
        s.seen.batters += !pa.pitches.empty();
    }
    return s;
}

std::string pitches_text(const PlateAppearance& pa) {
    std::string text;
    for (const ScoutPitch& p : pa.pitches) {
        if (!text.empty())
            text += "、";
        text += text_of(RadioGroup_ball.label(p.rec.ball)) + " " + text_of(RadioGroup_pos.label(p.rec.pos)) +
                " " + text_of(RadioGroup_gb.label(p.rec.gb));
        // Where he did not swing, the text ends with the strike or ball label.
        if (p.rec.player != status::no_swing)
            (text += " ") += RadioGroup_player.label(p.rec.player);
    }
    return text;
}

std::string pitchers_text(const PlateAppearance& pa) {
    std::string text, last;
    for (const ScoutPitch& p : pa.pitches) {
        // Compares with the pitcher just before: 王, 王, 李 gives "王、李", and one who comes back after
        // another is listed again.
        if (p.pitcher == last)
            continue;
        if (!text.empty())
            text += "、";
        text += p.pitcher;
        last = p.pitcher;
    }
    return text;
}

std::string scouting_csv(std::span<const PlateAppearance> appearances) {
    // The titles must stay in the order of the values in the rows below, as nothing else ties them
    // together.
    std::string csv = csv_row({"date", "opponent", "slot", "number", "name", "bats", "pitcher", "pitches",
                               "result", "direction", "trajectory", "spot_x", "spot_y"});
    for (const PlateAppearance& pa : appearances) {
        // Null for an appearance without pitches, whose row then says 0 pitches and leaves
        // direction, trajectory and spot empty.
        const ScoutPitch* last = pa.pitches.empty() ? nullptr : &pa.pitches.back();
        // Without a marked spot both cells stay empty, so it cannot be mistaken for a ball marked
        // at 0, 0.
        const bool spot = last && last->spot.set;
        csv += csv_row({pa.date, pa.opponent, pa.slot > 0 ? std::to_string(pa.slot) : std::string(),
                        pa.who.number, pa.who.name, text_of(side_label(pa.who.bats)), pitchers_text(pa),
                        std::to_string(pa.pitches.size()), ending_of(pa),
                        last ? text_of(RadioGroup_bp.label(last->rec.bp)) : std::string(),
                        last ? text_of(RadioGroup_bf.label(last->rec.bf)) : std::string(),
                        spot ? std::to_string(last->spot.x) : std::string(),
                        spot ? std::to_string(last->spot.y) : std::string()});
    }
    return csv;
}

} // namespace pitch
