// SPDX-License-Identifier: GPL-3.0-or-later
// The code tables: every recorded attribute of a pitch is a 1-based code whose label is the item at
// position code - 1 of the main window's matching choice group. The labels live here once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pitch {

// One choice group of the main window: designer name, caption, items (the labels), columns shown.
struct CodeGroup {
    std::string_view name;
    std::string_view caption;
    std::span<const std::string_view> items;
    int columns = 1;

    // Label of a code, or an empty text for a code outside 1..size.
    std::string_view label(std::int32_t code) const {
        return code >= 1 && code <= static_cast<std::int32_t>(items.size()) ? items[code - 1]
                                                                            : std::string_view{};
    }
    std::int32_t size() const { return static_cast<std::int32_t>(items.size()); }
};

namespace labels {
inline constexpr std::array<std::string_view, 11> ball{"快速直球",   "曲球",          "滑球",   "變速球",
                                                       "指叉球",     "切球",          "彈指球", "伸卡球",
                                                       "快速指叉球", "內/外角上飄球", "其他"};
inline constexpr std::array<std::string_view, 9> pos{"內角低球", "內角中等高度球", "內角高球",
                                                     "中間低球", "中間中等高度球", "中間高球",
                                                     "外角低球", "外角中等高度球", "外角高球"};
inline constexpr std::array<std::string_view, 3> gb{"好球", "壞球", "故意壞球"};
inline constexpr std::array<std::string_view, 15> player{"未揮棒",
                                                         "揮棒落空",
                                                         "界外/擦棒球(未被接殺)",
                                                         "高飛球被接殺",
                                                         "封殺",
                                                         "雙殺打",
                                                         "三殺打",
                                                         "兩好球後觸擊失敗",
                                                         "高飛犧牲",
                                                         "失誤上壘",
                                                         "野手選擇上壘",
                                                         "觸身球上壘",
                                                         "內野安打",
                                                         "外野安打",
                                                         "全壘打"};
inline constexpr std::array<std::string_view, 5> bp{"無", "左", "中間", "右", "背後"};
inline constexpr std::array<std::string_view, 5> bf{"無", "高飛", "平飛", "滾地", "短打"};
inline constexpr std::array<std::string_view, 2> st{"左投", "右投"};
} // namespace labels

inline constexpr CodeGroup RadioGroup_ball{"RadioGroup_ball", "球種", labels::ball, 1};
inline constexpr CodeGroup RadioGroup_pos{"RadioGroup_pos", "球進壘位置", labels::pos, 1};
inline constexpr CodeGroup RadioGroup_gb{"RadioGroup_gb", "好壞球", labels::gb, 1};
inline constexpr CodeGroup RadioGroup_player{"RadioGroup_player", "打擊者狀態", labels::player, 1};
inline constexpr CodeGroup RadioGroup_bp{"RadioGroup_bp", "球擊出後飛行方向", labels::bp, 1};
inline constexpr CodeGroup RadioGroup_bf{"RadioGroup_bf", "球擊出後飛行方式", labels::bf, 1};
inline constexpr CodeGroup RadioGroup_st{"RadioGroup_st", "投球方式", labels::st, 2};

// Batter status codes the rules refer to by meaning.
namespace status {
inline constexpr std::int32_t no_swing = 1, swing_miss = 2, foul = 3, fly_out = 4, force_out = 5,
                              double_play = 6, triple_play = 7, failed_bunt = 8, sac_fly = 9, error = 10,
                              fielders_choice = 11, hit_by_pitch = 12, infield_hit = 13, outfield_hit = 14,
                              home_run = 15;
}
namespace gb_code {
inline constexpr std::int32_t strike = 1, ball = 2, intentional = 3;
}
inline constexpr std::int32_t kNone = 1; // "無" in the direction and trajectory groups
inline constexpr std::int32_t kBunt = 5; // "短打" in the trajectory group

// Count situation codes by strikes (0..2) and balls (0..3) before a pitch.
inline constexpr std::int32_t kCountCodes[3][4] = {{1, 5, 6, 7}, {2, 11, 8, 9}, {3, 4, 12, 10}};

// Count situation code of the strikes and balls before a pitch; 0 outside the table.
inline constexpr std::int32_t count_situation_code(std::int32_t strikes, std::int32_t balls) {
    if (strikes < 0 || strikes > 2 || balls < 0 || balls > 3)
        return 0;
    return kCountCodes[strikes][balls];
}

} // namespace pitch
