// SPDX-License-Identifier: GPL-3.0-or-later
// Three games against 虎隊, stored out of date order, and one against 獅隊, whose #1 林 is another
// player. 陳 leads off on 03-25 (hit by a left-hander's pitch), bats third on 04-01 (a ball, then a hit
// to centre whose spot was marked) and on 04-08 (three sliders missed); the 04-08 game was stored while
// its fourth batter, unnamed, was at the plate. Each game with its identity.
#pragma once

#include "entry/actions.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pitch::testing {

inline const Batter kLin{"1", "林", 'R'}, kHuang{"7", "黃", 'L'}, kChen{"12", "陳", 'R'};

inline Actions lineup_game(const std::string& date, const std::string& opponent) {
    return {game_info_action({date, "我隊", opponent, "", "", ""}),
            lineup_action({{1, kLin}, {2, kHuang}, {3, kChen}})};
}

inline std::vector<std::pair<std::string, std::unique_ptr<Played>>> scouting_games() {
    const auto wang = [](PitchInput in) { return pitch_of(in, "王"); };
    std::vector<std::pair<std::string, std::unique_ptr<Played>>> games;
    // 04-08 first: the rows still come in date order.
    games.emplace_back(
        "0b5c2a4e-2222-4a2b-8c3d-000000000002",
        std::make_unique<Played>(lineup_game("2026-04-08", "虎隊") +
                                 Actions{wang(P(1, 5, 1, 4, 2, 2)), kNext, wang(P(3, 3, 1, 5, 4, 4)), kNext} +
                                 times(3, {wang(P(3, 3, 1, 2))}) + Actions{kNext, wang(P(2, 7, 2, 1))}));
    games.emplace_back("0b5c2a4e-3333-4a2b-8c3d-000000000003",
                       std::make_unique<Played>(
                           Actions{game_info_action({"2026-03-25", "我隊", "虎隊", "", "", ""}),
                                   lineup_action(1, {"12", "陳", 'L'}), pitch_of(P(4, 1, 2, 12), "李", 1)}));
    auto a = std::make_unique<Played>(lineup_game("2026-04-01", "虎隊") + times(3, {wang(P(1, 5, 1, 1))}) +
                                      Actions{kNext} + times(4, {wang(P(2, 7, 2, 1))}) +
                                      Actions{kNext, wang(P(2, 7, 2, 1)), wang(P(1, 5, 1, 14, 3, 3))});
    a->log->pitch_spot[8] = {-30, 280, true};
    games.emplace_back("0b5c2a4e-1111-4a2b-8c3d-000000000001", std::move(a));
    games.emplace_back(
        "0b5c2a4e-4444-4a2b-8c3d-000000000004",
        std::make_unique<Played>(lineup_game("2026-04-02", "獅隊") + times(3, {wang(P(1, 5, 1, 1))})));
    return games;
}

} // namespace pitch::testing
