// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/rest_settings.h"

#include "library/program_settings.h"
#include "library/qt_text.h"
#include "season/workload.h"

#include <algorithm>

namespace pitch {
namespace {

// Keeps the rest rules in one group of the program's settings and builds the two questions that
// are asked by them. Own tables are stored as the text of rules_text() and pass through
// parse_rules() again on reading. The functions made by rest_check() and day_limit() read the
// settings at each call, so a change of tables counts from the next question on without building
// them anew.
const QString kGroup = QStringLiteral("rest_rules");

} // namespace

RestSettings stored_rest_settings() {
    QSettings s = program_settings();
    s.beginGroup(kGroup);
    RestSettings r;
    r.fallback = s.value(QStringLiteral("fallback"), QStringLiteral("none")).toString().toStdString();
    r.age_on = s.value(QStringLiteral("age_on")).toString().toStdString();
    // An empty age_on means the game's own day, so a stored value that names no day falls back to
    // that.
    if (!valid_age_day(r.age_on))
        r.age_on.clear();
    const int own = s.beginReadArray(QStringLiteral("own"));
    for (int i = 0; i < own; ++i) {
        s.setArrayIndex(i);
        const ParsedRules parsed = parse_rules(s.value(QStringLiteral("name")).toString().toStdString(),
                                               s.value(QStringLiteral("text")).toString().toStdString());
        if (parsed.rules)
            r.own.push_back(*parsed.rules);
    }
    s.endArray();
    const int levels = s.beginReadArray(QStringLiteral("levels"));
    for (int i = 0; i < levels; ++i) {
        s.setArrayIndex(i);
        // Table names are not checked here; RulesChoice sends a level with an unknown one to the
        // fallback.
        r.levels.emplace_back(s.value(QStringLiteral("level")).toString().toStdString(),
                              s.value(QStringLiteral("rules")).toString().toStdString());
    }
    s.endArray();
    return r;
}

void store_rest_settings(const RestSettings& r) {
    QSettings s = program_settings();
    // This has to come before beginGroup(), inside which the same key would mean a group nested in
    // this one.
    s.remove(kGroup); // arrays shorter than before leave no stale entries
    s.beginGroup(kGroup);
    s.setValue(QStringLiteral("fallback"), qs(r.fallback));
    // The key is left out when empty; reading a missing one gives an empty text again.
    if (!r.age_on.empty())
        s.setValue(QStringLiteral("age_on"), qs(r.age_on));
    s.beginWriteArray(QStringLiteral("own"), static_cast<int>(r.own.size()));
    for (int i = 0; i < static_cast<int>(r.own.size()); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("name"), qs(r.own[static_cast<std::size_t>(i)].name));
        s.setValue(QStringLiteral("text"), qs(rules_text(r.own[static_cast<std::size_t>(i)])));
    }
    s.endArray();
    s.beginWriteArray(QStringLiteral("levels"), static_cast<int>(r.levels.size()));
    for (int i = 0; i < static_cast<int>(r.levels.size()); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("level"), qs(r.levels[static_cast<std::size_t>(i)].first));
        s.setValue(QStringLiteral("rules"), qs(r.levels[static_cast<std::size_t>(i)].second));
    }
    s.endArray();
}

// Without a source the function returned is itself empty, which RestWatch tests before calling it.
RestCheck rest_check(DaysSource days) {
    if (!days)
        return {};
    return [days](const std::string& pitcher, const std::string& date, const std::string& game) {
        return rest_warning(pitcher, date, days(date, game), RulesChoice(stored_rest_settings()));
    };
}

DayLimit day_limit(DaysSource days) {
    if (!days)
        return {};
    return [days](const std::string& pitcher, const std::string& date, const std::string& level,
                  const std::string& game) -> std::optional<int> {
        int thrown = 0;
        std::string birth_date; // the roster's, on any of his days
        // The source gives the days of every pitcher, matched here by name. Earlier days add no
        // pitches but may supply the birth date that for_day() needs.
        for (const PitcherDay& d : days(date, game))
            if (d.pitcher == pitcher) {
                if (d.date == date)
                    thrown += d.pitches;
                if (!d.birth_date.empty())
                    birth_date = d.birth_date;
            }
        const RulesChoice rules(stored_rest_settings()); // the table found lives in it
        const RestRules& table = rules.for_day(level, birth_date, date);
        if (table.daily_max <= 0)
            return std::nullopt;
        // With a maximum of 85 and 60 thrown in another game that day, 25 are left; with 90
        // thrown, 0 rather than -5.
        return std::max(0, table.daily_max - thrown);
    };
}

} // namespace pitch
