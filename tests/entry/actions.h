// SPDX-License-Identifier: GPL-3.0-or-later
// Short names for the actions of a game in tests.
#pragma once

#include "entry/game.h"
#include "support/game.h"

#include <QMetaType>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace pitch::testing {

inline const Action kNext = plain_action(ActionKind::next_batter);
inline const Action kRunnerOut = plain_action(ActionKind::runner_out);
inline const Action kChange = plain_action(ActionKind::change_pitcher);

// A pitch by its six codes, as P() gives them, with the name box text and the hand.
inline Action pitch_of(PitchInput in, std::string name = "甲", int hand = 2) {
    return pitch_action(named(std::move(in), std::move(name), hand));
}

inline const Action kStrike = pitch_of(P(1, 5, 1, 1));
inline const Action kBall = pitch_of(P(2, 7, 2, 1));

using Actions = std::vector<Action>;

inline Actions operator+(Actions a, const Actions& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Actions times(int n, const Actions& a) {
    Actions out;
    for (int i = 0; i < n; ++i)
        out = out + a;
    return out;
}

// A game on a log of its own, built from actions that must all be taken.
struct Played {
    std::unique_ptr<PitchLog> log = std::make_unique<PitchLog>();
    Game game{*log};

    explicit Played(const Actions& actions = {}) {
        for (const Action& a : actions)
            if (!game.apply(a).applied)
                qFatal("fixture action %zu refused", game.actions().size() + 1);
    }
};

} // namespace pitch::testing

Q_DECLARE_METATYPE(pitch::Action)
Q_DECLARE_METATYPE(std::vector<pitch::Action>)
