// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game.h"

#include <QtGlobal>

namespace pitch::testing {

// Ends the test program at the first refused pitch, so play_and_next() gets to next_batter() only
// after a pitch that was recorded.
void play(PitchLog& log, const PitchInput& in) {
    const RecordResult r = record_pitch(log, in);
    if (r != RecordResult::recorded)
        qFatal("fixture pitch %d refused: %s", log.pitch_n + 1, refusal_text(r));
}

void play_and_next(PitchLog& log, const PitchInput& in) {
    play(log, in);
    next_batter(log);
}

} // namespace pitch::testing
