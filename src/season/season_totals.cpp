// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/season_totals.h"

#include "text/csv.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace pitch {
namespace {

// A pitcher's totals while the rows are read, with the games and plate appearances seen so far.
struct Tally {
    SeasonTotals totals;
    // Distinct ids, so a game whose rows come apart still counts once in totals.games.
    std::set<std::string> games;
    // The game id is part of the key because batter numbers repeat between games: batter 5 in two
    // games is two plate appearances.
    std::set<std::pair<std::string, std::int32_t>> batters;
    // The last row's game and batter: a game's rows usually come together, so most rows skip the sets.
    const SeasonPitch* last = nullptr;
    LineCounter game_line; // the line of the game under way
    GameLine game;

    // Puts the game under way into the totals.
    void end_game() {
        // A pitcher's first row calls this before any game is under way; without the test an empty
        // line would lead game_lines.
        if (game.pitches == 0)
            return;
        game.line = game_line.line();
        totals.line += game.line;
        totals.game_lines.push_back(std::move(game));
        // Moving from the game leaves its int counts as they were, so without the reset the next
        // game would go on from this one's pitches and strikes.
        game = {};
        game_line = {};
    }
};

} // namespace

std::vector<SeasonTotals> season_totals(std::span<const SeasonPitch> rows) {
    // The map's order gives the result its order by name, and its entries stay in place when
    // others are added, so t stays valid.
    std::map<std::string, Tally> by_name;
    Tally* t = nullptr;
    for (const SeasonPitch& row : rows) {
        // The map is searched only when the pitcher changes; rows of several pitchers may
        // alternate, as each keeps his own game under way.
        if (!t || t->totals.figures.name != row.pitcher) {
            t = &by_name[row.pitcher];
            t->totals.figures.name = row.pitcher;
        }
        PitcherFigures& f = t->totals.figures;
        // A first pitch is one thrown at 0-0, and -1 keeps an intentional ball out of the
        // situations.
        count_pitch(f, row.rec, row.strikes_before == 0 && row.balls_before == 0, row.bats,
                    row.rec.gb == gb_code::intentional
                        ? -1
                        : situation_of(count_situation_code(row.strikes_before, row.balls_before)));
        f.hand = row.hand;
        // Rows (g1, 1), (g1, 1), (g1, 2), (g2, 2) enter this block three times and give 2 games
        // and 3 batters. One game's rows for a pitcher must come together to make a single entry
        // in game_lines.
        if (!t->last || t->last->game_id != row.game_id || t->last->batter != row.batter) {
            if (!t->last || t->last->game_id != row.game_id) {
                t->games.insert(row.game_id);
                // The finished game must be put away before its id and date are overwritten below.
                t->end_game();
                t->game.game_id = row.game_id;
                t->game.date = row.date;
            }
            t->batters.emplace(row.game_id, row.batter);
        }
        t->last = &row;
        ++t->game.pitches;
        t->game.strikes += row.rec.gb == gb_code::strike;
        // Type codes start at 1, so code 1 goes to index 0; a code outside the labels would index
        // past the array.
        if (row.kmh > 0 && row.rec.ball >= 1 && row.rec.ball <= RadioGroup_ball.size())
            t->totals.speeds[static_cast<std::size_t>(row.rec.ball - 1)].add(row.kmh);
        t->game_line.add({row.rec, row.batter, row.strikes_before, row.balls_before, row.outs});
        // A negative situation leaves the pitch out of the mix, so the mix can add up to less than
        // the pitches.
        const int s = situation_of(row.count_code);
        if (s >= 0 && row.rec.ball >= 1 && row.rec.ball <= RadioGroup_ball.size())
            ++t->totals.mix[static_cast<std::size_t>(s)][static_cast<std::size_t>(row.rec.ball - 1)];
    }
    std::vector<SeasonTotals> totals;
    totals.reserve(by_name.size());
    for (auto& [name, tally] : by_name) {
        // No later row ends a pitcher's last game, so it is closed here, before the line is named
        // and the totals are moved out.
        tally.end_game();
        tally.totals.line.pitcher = name;
        tally.totals.games = static_cast<int>(tally.games.size());
        tally.totals.figures.batters = static_cast<int>(tally.batters.size());
        totals.push_back(std::move(tally.totals));
    }
    return totals;
}

std::string season_csv(const std::vector<SeasonTotals>& totals) {
    // These 16 fixed headings must keep the order of the row's first 16 cells below; the locations
    // and the mix follow in both.
    std::vector<std::string> header = {
        "投手",   "投球方式", "場數",     "球數", "好球",       "壞球",         "好球率",     "第一球好球",
        "第一球", "打者",     "揮棒落空", "安打", "對左打球數", "對左打好球率", "對右打球數", "對右打好球率"};
    for (std::string_view pos : labels::pos)
        header.push_back(std::string(pos));
    // Situation outside and type inside, the same nesting as the loop over t.mix that fills these
    // columns.
    for (const CountSituation& s : count_situations)
        for (std::string_view type : labels::ball)
            header.push_back(std::string(s.title) + "/" + std::string(type));
    std::string csv = csv_row(header);
    for (const SeasonTotals& t : totals) {
        const PitcherFigures& f = t.figures;
        const auto n = [](int v) { return std::to_string(v); };
        std::vector<std::string> row = {f.name,
                                        std::string(RadioGroup_st.label(f.hand)),
                                        n(t.games),
                                        n(f.pitches),
                                        n(f.strikes),
                                        n(f.balls),
                                        strike_rate_text(f.strikes, f.pitches),
                                        n(f.first_pitch_strikes),
                                        n(f.first_pitches),
                                        n(f.batters),
                                        n(f.whiffs),
                                        n(f.hits),
                                        n(f.vs_left.pitches),
                                        strike_rate_text(f.vs_left.strikes, f.vs_left.pitches),
                                        n(f.vs_right.pitches),
                                        strike_rate_text(f.vs_right.strikes, f.vs_right.pitches)};
        for (int v : f.locations)
            row.push_back(n(v));
        for (const auto& situation : t.mix)
            for (int v : situation)
                row.push_back(n(v));
        csv += csv_row(row);
    }
    return csv;
}

} // namespace pitch
