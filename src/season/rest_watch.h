// SPDX-License-Identifier: GPL-3.0-or-later
// What the rest rules say of the pitcher on the mound, asked once for each pitcher, name, game date and
// level rather than at every pitch (the questions read the season library). Window-free.
#pragma once

#include "log/pitch_log.h"
#include "season/rest_settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pitch {

// What the rules said of the pitcher on the mound.
struct RestStanding {
    std::optional<std::string> warning; // he must still rest, or already pitched in another game that day
    std::optional<int> day_left;        // what his day's table still allows him today; none: no maximum
};

class RestWatch {
  public:
    // The questions to ask; an empty one asks nothing, and without the check nothing is asked at all.
    void set_check(RestCheck check);
    void set_day_limit(DayLimit limit);
    // The next update() asks again, whoever is on the mound (the rules or the library changed).
    void forget() { current_ = false; }
    // Asks about the pitcher on the mound of `log` when he, his name, the game's date or its level changed
    // since the last question, or after forget(); true when the standing was asked anew. A game without a
    // date is taken as played `today`. Before his first pitch nobody is asked and the standing is empty.
    // What a question throws goes on to the caller; the standing keeps what was answered before it and is
    // not asked again at once.
    bool update(const PitchLog& log, const std::string& today, const std::string& game);
    const RestStanding& standing() const { return standing_; }

  private:
    struct Asked {
        std::int32_t pitcher;
        std::string name, date, level;
        bool operator==(const Asked&) const = default;
    };

    RestCheck check_;
    DayLimit day_limit_;
    bool current_ = false;       // the standing is of `asked_`
    std::optional<Asked> asked_; // none: nobody was asked
    RestStanding standing_;
};

} // namespace pitch
