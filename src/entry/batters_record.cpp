// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/batters_record.h"

#include "entry/batters.h"
#include "log/codes.h"

namespace pitch {

// Writes the game as text lines, slot by slot, with a head line for each plate appearance and its
// pitches below. Consecutive pitches with the same pitch_batter form one appearance, and its last
// pitch with the count before it decides the ending. The tests run in order: a status from fly_out
// on names itself, then comes the third strike, then the fourth ball. The first test relies on the
// numeric order of the status codes.
std::string appearance_ending(const PitchRecord& r, std::int32_t strikes_before, std::int32_t balls_before,
                              bool under_way) {
    if (r.player >= status::fly_out)
        return std::string(RadioGroup_player.label(r.player));
    if (r.gb == gb_code::strike && r.player != status::foul && strikes_before == 2)
        return "三振";
    if (r.gb != gb_code::strike && balls_before == 3)
        return "四壞球保送";
    return under_way ? "打席中" : "未完（跑壘員出局）";
}

std::string appearance_ending(const PitchLog& log, int i) {
    const auto at = static_cast<std::size_t>(i);
    return appearance_ending(log.pitch_rec[at], log.pitch_strikes[at], log.pitch_balls[at],
                             i == log.pitch_n - 1 && !log.atbat_over);
}

std::vector<std::string> batters_record(const PitchLog& log) {
    std::vector<std::string> lines;
    for (std::int32_t slot = 1; slot <= kLineupSlots; ++slot) {
        lines.push_back("第 " + std::to_string(slot) + " 棒");
        // Each slot scans the whole log again; first jumps from one appearance to the next at the
        // bottom of the loop.
        for (int first = 0; first < log.pitch_n;) {
            const auto at = [](int k) { return static_cast<std::size_t>(k); };
            int last = first;
            // For batters 1, 1, 1, 2, 2 the first run is 0 to 2, and the next starts at 3.
            while (last + 1 < log.pitch_n && log.pitch_batter[at(last + 1)] == log.pitch_batter[at(first)])
                ++last;
            if (log.pitch_slot[at(first)] == slot) {
                // Batter, inning and pitcher come from the first pitch, so a pitcher who comes in
                // midway is not named here.
                const std::string head = "  " + batter_text(slot, log.pitch_bat[at(first)]) + "  第 " +
                                         std::to_string(log.pitch_inning[at(first)]) + " 局  投手 " +
                                         log.pitcher_name[at(log.pitch_pitcher[at(first)])] + "：" +
                                         appearance_ending(log, last);
                lines.push_back(head);
                for (int i = first; i <= last; ++i) {
                    const PitchRecord& r = log.pitch_rec[at(i)];
                    // The number shown counts through the whole game, not within the appearance.
                    std::string pitch = "    " + std::to_string(i + 1) + ". " +
                                        std::string(RadioGroup_ball.label(r.ball)) + " " +
                                        std::string(RadioGroup_pos.label(r.pos)) + " " +
                                        std::string(RadioGroup_gb.label(r.gb));
                    if (r.player != status::no_swing)
                        (pitch += " ") += RadioGroup_player.label(r.player);
                    lines.push_back(pitch);
                }
            }
            first = last + 1;
        }
    }
    return lines;
}

} // namespace pitch
