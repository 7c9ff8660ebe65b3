// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/batters.h"

#include "entry/pitcher_name.h"
#include "text/dates.h"

namespace pitch {
namespace {

// Checks and stores the game's details and the opposing lineup, and works out which batter, on
// which side, each pitch is recorded with. The problem functions only check, and return an empty
// text when all is well; set_game_info and set_lineup store without checking, so the check must
// come first. The plate appearance under way lives in slot_up, side_up and switch_up, which
// record_batter copies from or updates at each pitch and next_slot moves on or clears.
char opposite(std::int32_t pitcher_hand) {
    return pitcher_hand == 1 ? 'R' : 'L';
}

} // namespace

std::string game_info_problem(const GameInfo& info) {
    if (!info.date.empty())
        if (const std::string_view why = date_problem(info.date); !why.empty())
            return std::string(why);
    // The same rules as a name, so that every text can be shown and written; the notes may be long.
    for (const std::string* text : {&info.team, &info.opponent, &info.venue, &info.level})
        if (!text->empty())
            if (auto why = name_problem(*text))
                return *why;
    // The size counts bytes, not characters: at three bytes each in UTF-8, 1333 Chinese characters
    // still fit.
    if (info.notes.size() > 4000)
        return "備註太長。";
    // A NUL ends a text for much that reads it (a database server among them). Other control characters
    // in notes that earlier versions took are still read; the dialog no longer takes them.
    if (info.notes.find('\0') != std::string::npos)
        return "備註不可含 NUL 字元。";
    return {};
}

std::string typed_notes_problem(std::string_view notes) {
    if (has_control_char(notes, U"\n\t"))
        return "備註不可含控制字元（換行與 Tab 除外）。";
    return {};
}

bool set_game_info(PitchLog& log, const GameInfo& info) {
    // False tells perform that nothing changed, so Game does not list an action that undo would
    // seem to ignore.
    if (log.info == info)
        return false;
    log.info = info;
    return true;
}

std::string lineup_problem(std::int32_t slot, const Batter& b) {
    if (slot < 1 || slot > kLineupSlots)
        return "棒次只能是 1 到 9。";
    // 0 stands for a side not known and is accepted.
    if (b.bats != 0 && b.bats != 'L' && b.bats != 'R' && b.bats != 'S')
        return "打擊方式只能是左打、右打或兩打。";
    for (const std::string* text : {&b.number, &b.name})
        if (!text->empty())
            if (auto why = name_problem(*text))
                return *why;
    return {};
}

bool set_lineup(PitchLog& log, std::int32_t slot, const Batter& b) {
    // The slot, 1 to 9, is the index itself, without subtracting one.
    if (log.lineup[static_cast<std::size_t>(slot)] == b)
        return false;
    log.lineup[static_cast<std::size_t>(slot)] = b;
    return true;
}

bool at_bat_started(const PitchLog& log) {
    // The last pitch is at pitch_n - 1; the test for pitch_n > 0 keeps an empty log from reading
    // index -1.
    return log.pitch_n > 0 && log.pitch_batter[static_cast<std::size_t>(log.pitch_n - 1)] == log.batter_no;
}

bool set_batter_up(PitchLog& log, std::int32_t slot) {
    if (slot < 1 || slot > kLineupSlots || slot == log.slot_up || at_bat_started(log))
        return false;
    log.slot_up = slot;
    return true;
}

std::int32_t pitching_hand(const PitchLog& log, std::int32_t named_hand) {
    return log.name_taken ? log.pitcher_hand[static_cast<std::size_t>(log.pitcher_no)] : named_hand;
}

Batter batter_up(const PitchLog& log, std::int32_t pitcher_hand) {
    const bool started = at_bat_started(log);
    // Once started, the batter comes from the last pitch, so a lineup edit made meanwhile does not
    // alter him.
    Batter b = started ? log.pitch_bat[static_cast<std::size_t>(log.pitch_n - 1)]
                       : log.lineup[static_cast<std::size_t>(log.slot_up)];
    // A switch hitter faces each pitcher from his other side, also one who comes in mid-way.
    if (started && log.switch_up)
        b.bats = 'S';
    // A side chosen by hand wins over everything. Otherwise 'S' is resolved here: a switch hitter
    // recorded as 'L' against a right-hander becomes 'S' again through switch_up, then 'R' when a
    // left-hander comes in.
    if (log.side_up)
        b.bats = log.side_up;
    else if (b.bats == 'S')
        b.bats = opposite(pitcher_hand);
    return b;
}

bool set_side(PitchLog& log, char side) {
    if ((side != 'L' && side != 'R') || log.side_up == side)
        return false;
    log.side_up = side;
    return true;
}

void record_batter(PitchLog& log, int i, std::int32_t pitcher_hand) {
    // pitch_n must not count pitch i yet, or the first pitch would not be seen as the first. The
    // 'S' has to be remembered now, because pitch_bat keeps only the resolved side.
    if (!at_bat_started(log))
        log.switch_up = log.lineup[static_cast<std::size_t>(log.slot_up)].bats == 'S';
    log.pitch_slot[static_cast<std::size_t>(i)] = log.slot_up;
    log.pitch_bat[static_cast<std::size_t>(i)] = batter_up(log, pitcher_hand);
}

void next_slot(PitchLog& log) {
    // Wraps within 1 to 9: slot 3 gives 3 % 9 + 1 = 4, slot 9 gives 0 + 1 = 1.
    log.slot_up = log.slot_up % kLineupSlots + 1;
    log.side_up = 0;
    log.switch_up = false;
}

std::string batter_text(std::int32_t slot, const Batter& b) {
    std::string text = "第 " + std::to_string(slot) + " 棒";
    for (const std::string* part : {&b.number, &b.name})
        if (!part->empty())
            (text += ' ') += *part;
    if (const std::string_view side = side_label(b.bats); !side.empty())
        (text += ' ') += side;
    return text;
}

std::string_view side_label(char bats) {
    switch (bats) {
    case 'L':
        return "左打";
    case 'R':
        return "右打";
    case 'S':
        return "兩打";
    default:
        return {};
    }
}

} // namespace pitch
