// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/full_game.h"

#include "entry/batters.h"
#include "entry/pitch_entry.h"
#include "tables/pitch_table.h"

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace pitch::bench {
namespace {

// One pitch of the generated game: what the observer records.
struct Outcome {
    std::int32_t gb, player, bp = kNone, bf = kNone;
};

constexpr Outcome kBall{gb_code::ball, status::no_swing};
constexpr Outcome kIntentional{gb_code::intentional, status::no_swing};
constexpr std::array<Outcome, 3> kStrikes{{
    {gb_code::strike, status::no_swing},
    {gb_code::strike, status::swing_miss},
    {gb_code::strike, status::foul, 2, 2},
}};
// The pitches that end an at-bat: every result of a ball in play, both bunt results among them.
// Thirteen of them, so that over the at-bats each one meets each of the twelve counts.
constexpr std::array<Outcome, 13> kResults{{
    {gb_code::strike, status::fly_out, 3, 2},
    {gb_code::strike, status::outfield_hit, 4, 3},
    {gb_code::strike, status::double_play, 2, 4},
    {gb_code::strike, status::swing_miss},
    {gb_code::strike, status::infield_hit, 3, kBunt},
    {gb_code::ball, status::hit_by_pitch},
    {gb_code::strike, status::triple_play, 3, 4},
    {gb_code::strike, status::home_run, 5, 2},
    {gb_code::strike, status::failed_bunt, 4, kBunt},
    {gb_code::strike, status::force_out, 2, 4},
    {gb_code::strike, status::sac_fly, 4, 2},
    {gb_code::strike, status::error, 3, 3},
    {gb_code::strike, status::fielders_choice, 2, 4},
}};
// Stands in for a result the log refuses (a double play with two outs, say).
constexpr Outcome kGroundOut{gb_code::strike, status::force_out, 3, 4};

// Records one pitch, bringing in the next pitcher every `per_pitcher` pitches. `act(kind, pitch)` records
// one action on the log (the pitch only for a pitch) and says whether it was taken.
template <typename Act> bool pitch_one(const PitchLog& log, const Outcome& o, int per_pitcher, Act& act) {
    if (log.pitch_n >= per_pitcher * log.pitcher_no && log.pitcher_no < kMaxPitcherNo)
        act(ActionKind::change_pitcher, PitchInput{});
    const int i = log.pitch_n;
    PitchInput in;
    in.ball = i % 11 + 1, in.pos = i % 9 + 1;
    in.gb = o.gb, in.player = o.player, in.bp = o.bp, in.bf = o.bf;
    in.name = "投手" + std::to_string(log.pitcher_no);
    in.hand = log.pitcher_no % 2 + 1;
    return act(ActionKind::pitch, in);
}

// At-bat j runs up the count j % 3 strikes and j / 3 % 4 balls (some open with an intentional ball) and
// ends on result j % 13; one not yet over then takes balls to a walk.
template <typename Act> void play_full_game(const PitchLog& log, int per_pitcher, Act act) {
    for (int j = 0; log.pitch_n < kMaxPitches; ++j) {
        std::vector<Outcome> script;
        if (j % 17 == 0)
            script.push_back(kIntentional);
        script.insert(script.end(), j / 3 % 4, kBall);
        for (int s = 0; s < j % 3; ++s)
            script.push_back(kStrikes[(j + s) % kStrikes.size()]);
        script.push_back(kResults[j % kResults.size()]);
        for (const Outcome& o : script)
            if (log.pitch_n < kMaxPitches && !pitch_one(log, o, per_pitcher, act))
                pitch_one(log, kGroundOut, per_pitcher, act);
        while (log.pitch_n < kMaxPitches && !log.atbat_over)
            pitch_one(log, kBall, per_pitcher, act);
        act(ActionKind::next_batter, PitchInput{});
    }
}

// The opponent's lineup of the full game: batting left, right and both sides in turn.
Batter lineup_batter(std::int32_t slot) {
    return Batter{std::to_string(slot * 3), "打者" + std::to_string(slot), "LRS"[slot % 3]};
}

} // namespace

// A full game: 999 pitches over 19 pitchers by default to the lineup above, recorded through the entry
// operations.
std::unique_ptr<PitchLog> full_game(int per_pitcher) {
    auto log = std::make_unique<PitchLog>();
    for (std::int32_t slot = 1; slot <= kLineupSlots; ++slot)
        set_lineup(*log, slot, lineup_batter(slot));
    play_full_game(*log, per_pitcher, [&log](ActionKind kind, const PitchInput& in) {
        switch (kind) {
        case ActionKind::change_pitcher:
            change_pitcher(*log);
            return true;
        case ActionKind::next_batter:
            next_batter(*log);
            return true;
        default:
            return record_pitch(*log, in) != RecordResult::invalid;
        }
    });
    return log;
}

std::vector<Action> full_game_actions(int per_pitcher) {
    PitchLog log;
    Game game(log);
    for (std::int32_t slot = 1; slot <= kLineupSlots; ++slot)
        game.apply(lineup_action(slot, lineup_batter(slot)));
    play_full_game(log, per_pitcher, [&game](ActionKind kind, const PitchInput& in) {
        return game.apply(kind == ActionKind::pitch ? pitch_action(in) : plain_action(kind)).applied;
    });
    return game.actions();
}

const PitchLog& game() {
    static const std::unique_ptr<PitchLog> log = full_game();
    return *log;
}

bool check_game(const PitchLog& log) {
    std::set<std::int32_t> players, counts;
    for (int i = 0; i < log.pitch_n; ++i) {
        players.insert(log.pitch_rec[i].player);
        counts.insert(log.count_code[i]);
    }
    bool ok = log.pitch_n == kMaxPitches && log.pitcher_no == kMaxPitcherNo && log.inning_no > 9 &&
              players.size() == labels::player.size() && counts.size() == 13;
    std::fprintf(
        stderr,
        "game: %d pitches, %d pitchers, %d innings, %d batters; %zu batter statuses, %zu count codes\n",
        log.pitch_n, log.pitcher_no, log.inning_no, log.batter_no, players.size(), counts.size());
    for (const pitch_table* t : tables::all) {
        count_pair pair;
        const std::size_t rows = build_table_rows(*t, log, pair).size();
        std::fprintf(stderr, "  %s: %zu rows\n", std::string(t->file_name).c_str(), rows);
        ok = ok && rows > 0;
    }
    return ok;
}

} // namespace pitch::bench
