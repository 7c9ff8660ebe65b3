// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/rest_watch.h"

namespace pitch {

// Puts the questions to the rules for the pitcher on the mound and keeps the answers until he, his
// game's date or level, or a question changes.
void RestWatch::set_check(RestCheck check) {
    check_ = std::move(check);
    forget();
}

void RestWatch::set_day_limit(DayLimit limit) {
    day_limit_ = std::move(limit);
    forget();
}

bool RestWatch::update(const PitchLog& log, const std::string& today, const std::string& game) {
    std::optional<Asked> now;
    if (log.name_taken && check_)
        now = Asked{log.pitcher_no, log.pitcher_name[static_cast<std::size_t>(log.pitcher_no)],
                    log.info.date.empty() ? today : log.info.date, log.info.level};
    if (current_ && now == asked_)
        return false;
    // Set before asking, so that a question that throws is not repeated at every pitch.
    current_ = true;
    asked_ = now;
    standing_ = {};
    if (now) {
        standing_.warning = check_(now->name, now->date, game);
        if (day_limit_)
            standing_.day_left = day_limit_(now->name, now->date, now->level, game);
    }
    return true;
}

} // namespace pitch
