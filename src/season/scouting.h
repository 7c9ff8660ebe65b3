// SPDX-License-Identifier: GPL-3.0-or-later
// Scouting an opponent across games: his batters, one batter's plate appearances over the chosen games,
// his results by pitch type and by count situation, the pitches he saw by location, and his balls in
// play as plain values for a spray chart. Plain C++; the season library hands over the rows.
#pragma once

#include "log/codes.h"
#include "log/pitch_log.h"
#include "reports/count_situation.h"
#include "reports/pitcher_figures.h"
#include "reports/spray.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace pitch {

// One pitch a batter saw.
struct ScoutPitch {
    std::int32_t n = 0; // its number in its game
    std::string pitcher;
    std::int32_t hand = 0; // 1 left, 2 right
    PitchRecord rec;
    std::int32_t strikes_before = 0, balls_before = 0, count_code = 0;
    char bats = 0; // the side he batted from, 'L' or 'R'; 0 where unknown
    FieldSpot spot;

    bool operator==(const ScoutPitch&) const = default;
};

// One plate appearance of an opponent's batter in a stored game, with its pitches in order.
struct PlateAppearance {
    std::string game_id, date, opponent;
    std::int32_t batter = 0; // the game's plate appearance number
    std::int32_t slot = 0;   // 1..9, 0 where unknown
    std::int32_t inning = 0;
    Batter who;                      // number and name as the lineup gave them, the side of his last pitch
    bool under_way = false;          // the game was stored while it went on
    std::vector<ScoutPitch> pitches; // empty where only the batters were asked for

    bool operator==(const PlateAppearance&) const = default;
};

// How a plate appearance ended, as the batters' record writes it ("三振", "四壞球保送", "外野安打").
std::string ending_of(const PlateAppearance& pa);

// One of an opponent's batters, known by number and name.
struct OpponentBatter {
    std::string number, name;
    std::int32_t slot = 0; // the slot of his latest plate appearance
    int appearances = 0;

    bool operator==(const OpponentBatter&) const = default;
};

// "12 陳" (or "（不明）" for a batter without number or name).
std::string batter_label(const OpponentBatter& b);

// The batters of the appearances (in date and game order), by slot of their latest plate appearance,
// then number and name. A plate appearance of a batter with neither number nor name is left out.
std::vector<OpponentBatter> opponent_batters(std::span<const PlateAppearance> appearances);

// The batters of the opponent's last game (the last in the rows' order), in the order they first came up.
std::vector<OpponentBatter> last_game_lineup(std::span<const PlateAppearance> appearances);

// What a batter did with the pitches of one kind. A strikeout or a walk counts on the pitch that made it.
struct ResultTally {
    int pitches = 0, strikes = 0, balls = 0, swings = 0, whiffs = 0, fouls = 0, in_play = 0, hits = 0,
        strikeouts = 0, walks = 0;
    bool operator==(const ResultTally&) const = default;
};

// The tally's columns, in the order the window and the page show them.
struct TallyColumn {
    std::string_view title;
    int ResultTally::*value;
};
inline constexpr std::array<TallyColumn, 10> tally_columns{{{"球數", &ResultTally::pitches},
                                                            {"好球", &ResultTally::strikes},
                                                            {"壞球", &ResultTally::balls},
                                                            {"揮棒", &ResultTally::swings},
                                                            {"揮棒落空", &ResultTally::whiffs},
                                                            {"界外", &ResultTally::fouls},
                                                            {"擊出", &ResultTally::in_play},
                                                            {"安打", &ResultTally::hits},
                                                            {"三振", &ResultTally::strikeouts},
                                                            {"保送", &ResultTally::walks}}};

// A ball he put in play, as a spray chart takes it: the codes of its direction, trajectory and batter
// status, and where it went if the scorer marked it.
struct BallInPlay {
    std::int32_t direction = 0, trajectory = 0, result = 0;
    FieldSpot spot;
    bool operator==(const BallInPlay&) const = default;
};

struct BatterScouting {
    std::array<ResultTally, labels::ball.size()> by_type{}; // by pitch type code - 1
    std::array<ResultTally, kSituations> by_situation{};    // an intentional ball is in none
    ResultTally total;
    // The pitches he saw by location, all and by the side he batted from, as a zone map counts them.
    PitcherFigures seen;
    std::vector<BallInPlay> in_play;
};

BatterScouting scout_batter(std::span<const PlateAppearance> appearances);

// His balls in play as the spray chart marks them, placed.
std::vector<SprayMark> spray_marks(std::span<const BallInPlay> in_play);

// The pitches of a plate appearance in order: "滑球 外角低球 好球 揮棒落空、…".
std::string pitches_text(const PlateAppearance& pa);
// The pitchers of a plate appearance, in order, without repeats ("王、李").
std::string pitchers_text(const PlateAppearance& pa);

// The appearances as UTF-8 CSV (RFC 4180, CR LF, without the byte-order mark a file adds):
// date,opponent,slot,number,name,bats,pitcher,pitches,result,direction,trajectory,spot_x,spot_y
std::string scouting_csv(std::span<const PlateAppearance> appearances);

} // namespace pitch
