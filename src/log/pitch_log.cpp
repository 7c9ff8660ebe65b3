// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/pitch_log.h"

namespace pitch {

// Finds a pitcher's first and last pitch in one full pass; without pitches it returns pitch_n and
// -1.
PitchLog::Span PitchLog::span_of(std::int32_t p) const {
    Span s{pitch_n, -1};
    for (int i = 0; i < pitch_n; ++i) {
        if (pitch_pitcher[i] == p) {
            if (s.last < 0)
                s.first = i;
            s.last = i;
        }
    }
    return s;
}

} // namespace pitch
