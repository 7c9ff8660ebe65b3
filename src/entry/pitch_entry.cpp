// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/pitch_entry.h"

#include "entry/batters.h"
#include "entry/pitcher_name.h"
#include "entry/speed.h"
#include "log/codes.h"

#include <cstdlib>

namespace pitch {

// Applies the scorer's entries to a PitchLog, which holds all the state between calls. enter_pitch
// checks an input, appends a row at index pitch_n and sets atbat_over when the pitch ends the
// at-bat; further pitches are then refused until next_batter has run. next_batter reads that last
// row back, turns it into outs through outs_made and clears the count. Both it and runner_out
// close the inning at the third out. change_pitcher clears name_taken, which makes the next
// recorded pitch store a name and hand under the new number.
const char* refusal_text(RecordResult r) {
    switch (r) {
    case RecordResult::recorded:
        return "";
    case RecordResult::invalid:
        return "輸入錯誤";
    case RecordResult::log_full:
        return "已記錄 999 球，無法再記錄。";
    case RecordResult::at_bat_over:
        return "本打席已結束，請先按「下一位」。";
    case RecordResult::bad_code:
        return "選項代碼超出範圍，無法記錄。";
    case RecordResult::bad_name:
        return "投手名字無法使用（Big5 沒有的字、控制字元、「/」或太長），無法記錄。";
    case RecordResult::bad_speed:
        return "球速超出 40–170 km/h，無法記錄。";
    case RecordResult::bad_spot:
        return "擊球落點超出範圍或沒有擊出方向，無法記錄。";
    }
    return "";
}

std::string_view invalid_reason(std::int32_t player, std::int32_t gb, std::int32_t bp, std::int32_t bf,
                                std::int32_t out_n) {
    // Not opposites: with just one of direction and trajectory chosen, both are false, which
    // selects the "choose both" message at the end.
    const bool none = bp == kNone && bf == kNone;
    const bool set = bp != kNone && bf != kNone;
    const bool strike = gb == gb_code::strike;
    switch (player) {
    case status::no_swing:
        return none ? "" : "未揮棒的球沒有擊出方向與飛行方式：兩者都選「無」。";
    case status::swing_miss:
        if (!strike)
            return "揮棒落空只能是好球。";
        return none ? "" : "揮棒落空的球沒有擊出方向與飛行方式：兩者都選「無」。";
    case status::foul:
        return strike ? "" : "界外/擦棒球只能是好球。";
    case status::hit_by_pitch:
        if (strike)
            return "觸身球只能是壞球。";
        return none ? "" : "觸身球沒有擊出方向與飛行方式：兩者都選「無」。";
    // Any code not listed above lands here, even one outside the table, so the codes must have
    // been range-checked before.
    default: // every result of a ball put in play
        if (!strike)
            return "擊出的球只能是好球。";
        if (player == status::double_play && out_n == 2)
            return "兩出局時不會有雙殺打。";
        if (player == status::triple_play && (out_n == 1 || out_n == 2))
            return "已有出局數時不會有三殺打。";
        if (!set)
            return none ? "擊出的球要選擊出方向與飛行方式。" : "擊出的球要同時選擊出方向與飛行方式。";
        return "";
    }
}

bool codes_in_range(const PitchInput& in) {
    // Codes count from 1, so the table's size is itself a valid code and 0 is refused.
    const auto in_table = [](std::int32_t code, const CodeGroup& g) { return code >= 1 && code <= g.size(); };
    return in_table(in.ball, RadioGroup_ball) && in_table(in.pos, RadioGroup_pos) &&
           in_table(in.gb, RadioGroup_gb) && in_table(in.player, RadioGroup_player) &&
           in_table(in.bp, RadioGroup_bp) && in_table(in.bf, RadioGroup_bf) &&
           in_table(in.hand, RadioGroup_st);
}

namespace {

PitchResult refused(RecordResult r) {
    return {r, refusal_text(r)};
}

} // namespace

PitchResult enter_pitch(PitchLog& log, const PitchInput& in) {
    if (!codes_in_range(in))
        return refused(RecordResult::bad_code); // checked first: the rules below assume codes from the tables
    // A speed of 0 means not measured and skips the range test.
    if (in.kmh != 0 && (in.kmh < kMinKmh || in.kmh > kMaxKmh))
        return refused(RecordResult::bad_speed);
    if (in.spot.set &&
        (in.bp == kNone || std::abs(in.spot.x) > kMaxSpotFeet || std::abs(in.spot.y) > kMaxSpotFeet))
        return refused(RecordResult::bad_spot);
    if (log.atbat_over)
        return refused(RecordResult::at_bat_over);
    if (const std::string_view why = invalid_reason(in.player, in.gb, in.bp, in.bf, log.out_n); !why.empty())
        return {RecordResult::invalid, std::string(why)};
    if (log.pitch_n >= kMaxPitches)
        return refused(RecordResult::log_full);
    // The name is looked at only where it is stored; later pitches ignore the name box.
    if (log.name_taken == 0)
        if (std::optional<std::string> why = name_problem(in.name))
            return {RecordResult::bad_name, std::move(*why)};

    // Every refusal has returned by now, so a refused pitch leaves the log untouched. The index
    // stays that of the new row until pitch_n is raised at the end.
    const int i = log.pitch_n;
    // Before the first pitch names the pitcher, the hand chosen for him is his.
    record_batter(log, i, pitching_hand(log, in.hand));
    if (log.name_taken == 0) {
        log.pitcher_name[log.pitcher_no] = in.name;
        log.pitcher_hand[log.pitcher_no] = in.hand;
        log.name_taken = 1;
    }
    log.pitch_pitcher[i] = log.pitcher_no;

    const std::int32_t p = in.player;
    log.hit_n += p == status::infield_hit || p == status::outfield_hit || p == status::home_run;
    log.miss_n += p == status::swing_miss;
    // An intentional ball is not counted here, though it does raise ball_now and ball_total below.
    log.bad_n += in.gb == gb_code::ball;
    log.fly_n += p == status::fly_out;
    log.dp_n += p == status::double_play || p == status::triple_play;
    log.bunt_n += in.bf == kBunt;

    // Taken before this pitch is counted, so the row holds the count it was thrown at: the first
    // pitch of an at-bat stores 0 and 0.
    log.pitch_strikes[i] = log.strike_now;
    log.pitch_balls[i] = log.ball_now;
    if (in.gb != gb_code::intentional)
        log.count_code[i] = count_situation_code(log.strike_now, log.ball_now);
    if (in.gb == gb_code::strike) {
        ++log.strike_now;
        ++log.strike_total;
    } else {
        ++log.ball_now;
        ++log.ball_total;
    }
    // Must come before the test for the end of the at-bat. A foul at two strikes goes 2, 3, then
    // back to 2, and the at-bat goes on.
    if (p == status::foul && log.strike_now == 3)
        log.strike_now = 2; // a foul never makes the third strike; the game total keeps it
    // Relies on the order of the status codes: those from fly_out upward end the at-bat whatever
    // the count.
    if (p >= status::fly_out || log.strike_now >= 3 || log.ball_now >= 4)
        log.atbat_over = true;

    log.pitch_rec[i] = PitchRecord{in.ball, in.pos, in.gb, in.player, in.bp, in.bf};
    log.pitch_kmh[i] = in.kmh;
    // Coordinates left in a spot that is not set are dropped.
    log.pitch_spot[i] = in.spot.set ? in.spot : FieldSpot{};
    log.pitch_batter[i] = log.batter_no;
    log.pitch_inning[i] = log.inning_no;
    // The outs before this pitch; its own are added in next_batter.
    log.pitch_outs[i] = log.out_n;
    ++log.pitch_n;
    return {};
}

// Meaningful only for the pitch that ended an at-bat: a strike without a swing gives one out here
// because it is taken to be the third.
std::int32_t outs_made(std::int32_t player, std::int32_t gb) {
    switch (player) {
    case status::no_swing:
        return gb == gb_code::strike ? 1 : 0;
    case status::swing_miss:
    case status::fly_out:
    case status::force_out:
    case status::failed_bunt:
    case status::sac_fly:
        return 1;
    case status::double_play:
        return 2;
    case status::triple_play:
        return 3;
    default:
        return 0;
    }
}

namespace {

// Outs that reach 3 or more end the inning: a runner out entered after a double play but before the
// next batter can carry the total past 3, and that is still the third out.
void end_inning_at_third_out(PitchLog& log) {
    if (log.out_n < 3)
        return;
    // Outs beyond the third are not carried over: one out, a runner out and then a double play
    // make 1 + 1 + 2 = 4, which becomes 0 with the inning raised once.
    log.strike_now = 0;
    log.ball_now = 0;
    log.out_n = 0;
    ++log.inning_no;
}

} // namespace

void next_batter(PitchLog& log) {
    if (!log.atbat_over)
        return;
    // enter_pitch sets atbat_over while appending a row, so past the guard there is a last row to
    // read.
    const PitchRecord& last = log.pitch_rec[log.pitch_n - 1];
    log.strike_now = 0;
    log.ball_now = 0;
    log.out_n += outs_made(last.player, last.gb);
    log.atbat_over = false;
    ++log.batter_no;
    next_slot(log);
    end_inning_at_third_out(log);
}

// During an at-bat a third out clears the count but leaves batter_no, so the same batter starts
// the next inning afresh.
void runner_out(PitchLog& log) {
    ++log.out_n;
    end_inning_at_third_out(log);
}

RenameResult rename_pitcher(PitchLog& log, std::int32_t pitcher, const std::string& name, std::int32_t hand) {
    // A pitcher is named at his first pitch; before it the name box holds his name.
    if (pitcher < 1 || pitcher > log.pitcher_no || log.pitcher_hand[pitcher] == 0)
        return RenameResult::no_such_pitcher;
    if (name_problem(name))
        return RenameResult::bad_name;
    if (hand < 1 || hand > RadioGroup_st.size())
        return RenameResult::bad_hand;
    if (log.pitcher_name[pitcher] == name && log.pitcher_hand[pitcher] == hand)
        return RenameResult::unchanged;
    // Rows store the pitcher's number, not his name, so his earlier pitches need no change.
    log.pitcher_name[pitcher] = name;
    log.pitcher_hand[pitcher] = hand;
    return RenameResult::renamed;
}

const char* rename_refusal(RenameResult r) {
    switch (r) {
    case RenameResult::renamed:
    case RenameResult::unchanged:
        return "";
    case RenameResult::no_such_pitcher:
        return "沒有這位投手（投手在投出第一球時才記下名字）。";
    case RenameResult::bad_name:
        return refusal_text(RecordResult::bad_name);
    case RenameResult::bad_hand:
        return "投球方式只能是左投或右投。";
    }
    return "";
}

// Writes no name or hand for the new number; until his first pitch rename_pitcher finds no hand
// there and refuses him.
bool change_pitcher(PitchLog& log) {
    if (log.pitcher_no >= kMaxPitcherNo)
        return false;
    ++log.pitcher_no;
    log.name_taken = 0;
    return true;
}

} // namespace pitch
