// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the full game as a game file, for bench/exports.py to export.
// Usage: bench_export GAME.pitchgame
#include "bench/full_game.h"
#include "entry/game_files.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bench_export GAME.pitchgame\n", stderr);
        return 2;
    }
    const std::vector<pitch::Action> actions = pitch::bench::full_game_actions();
    pitch::save_game_file(argv[1], actions);
    return 0;
}
