// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/fixture_game.h"

#include "support/game.h"

namespace pitch::testing {

void play_fixture_game(PitchLog& log) {
    // Batter 1.
    play(log, named(P(1, 1, 1, 1), "王建民"));
    play(log, P(2, 5, 2, 1));
    play(log, P(3, 9, 1, 3, 4, 1));
    play(log, P(1, 2, 1, 3));
    play_and_next(log, P(1, 3, 1, 14, 3, 3));
    // Batter 2.
    play(log, P(4, 7, 1, 2));
    play_and_next(log, P(5, 8, 2, 12));
    // Batter 3.
    play(log, P(1, 4, 3, 1));
    play(log, P(1, 4, 1, 2));
    play(log, P(1, 4, 3, 1));
    play(log, P(2, 1, 1, 3, 5, 5));
    play_and_next(log, P(2, 1, 1, 8, 2, 5));
    // Batter 4, one out: the double play ends the inning.
    play_and_next(log, P(6, 6, 1, 6, 3, 4));

    change_pitcher(log);
    play(log, named(P(11, 2, 2, 1), ""));
    play_and_next(log, P(7, 3, 1, 9, 2, 2));
    play_and_next(log, P(8, 5, 1, 4, 4, 2));
    play(log, P(9, 6, 2, 1));
    runner_out(log); // third out: batter 7 starts over in inning 3
    play(log, P(10, 9, 3, 1));
    play_and_next(log, P(1, 1, 1, 7, 3, 4));

    change_pitcher(log);
    change_pitcher(log);
    play_and_next(log, named(P(1, 5, 1, 15, 4, 2), "郭泓志"));
    play_and_next(log, P(3, 5, 1, 13, 2, 5));
}

} // namespace pitch::testing
