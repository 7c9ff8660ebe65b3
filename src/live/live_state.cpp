// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_state.h"

#include "entry/batters.h"
#include "entry/batters_record.h"
#include "log/codes.h"
#include "reports/pitcher_figures.h"
#include "reports/pitcher_line.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace pitch {
namespace {

// The length goes along with the pointer because a string_view need not end in a null character;
// an empty view gives an empty text.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The log's indexes are signed and std::array takes an unsigned one. The cast checks nothing: a
// negative index would become a huge one, so callers keep theirs in range.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The map's 3×3 counts: rows high, middle, low; columns inside, middle, outside. Location codes run
// low to high within inside (1-3), middle (4-6) and outside (7-9).
QJsonArray zone_rows(const std::array<int, 9>& by_pos) {
    QJsonArray rows;
    for (int row = 0; row < 3; ++row) {
        QJsonArray cells;
        // The index is the location code minus one. Top row, first column: 0 * 3 + 2 = 2, code 3,
        // high inside. Bottom row, last column: 2 * 3 + 0 = 6, code 7, low outside.
        for (int col = 0; col < 3; ++col)
            cells.append(by_pos[at(col * 3 + (2 - row))]);
        rows.append(cells);
    }
    return rows;
}

// The counts go out as numbers, the rate as ready text, so the reader need not divide or round.
QJsonObject split(const PitcherFigures::Split& s) {
    return {{"pitches", s.pitches},
            {"strikes", s.strikes},
            {"strike_rate", qs(strike_rate_text(s.strikes, s.pitches))}};
}

// `i` counts from 0 and must lie below pitch_n, while "no" counts from 1: index 0 is pitch 1. A
// code outside its table gives an empty label, not an error.
QJsonObject pitch_of(const PitchLog& log, int i) {
    const PitchRecord& r = log.pitch_rec[at(i)];
    return {{"no", i + 1},
            {"inning", log.pitch_inning[at(i)]},
            {"type", qs(RadioGroup_ball.label(r.ball))},
            {"location", qs(RadioGroup_pos.label(r.pos))},
            {"call", qs(RadioGroup_gb.label(r.gb))},
            {"status", qs(RadioGroup_player.label(r.player))},
            {"batter", qs(batter_text(log.pitch_slot[at(i)], log.pitch_bat[at(i)]))}};
}

// The plate appearances of the batter in `slot` so far, each with its pitches in order and its ending.
QJsonArray appearances(const PitchLog& log, std::int32_t slot) {
    // One pass cuts the log into runs of neighbouring pitches with the same pitch_batter: numbers
    // 1, 1, 1, 2, 2 give the runs 0-2 and 3-4. The appearance still under way is a run like the
    // others. An empty log gives an empty array.
    QJsonArray list;
    for (int first = 0; first < log.pitch_n;) {
        int last = first;
        // The bound is tested first, so the look-ahead never compares an entry past the pitches
        // thrown.
        while (last + 1 < log.pitch_n && log.pitch_batter[at(last + 1)] == log.pitch_batter[at(first)])
            ++last;
        // Slot, inning and pitcher are read from the run's first pitch, so an appearance that
        // changes pitchers midway stands under the one who began it. The ending is read at its
        // last pitch.
        if (log.pitch_slot[at(first)] == slot) {
            QJsonArray pitches;
            for (int i = first; i <= last; ++i)
                pitches.append(pitch_of(log, i));
            list.append(QJsonObject{{"inning", log.pitch_inning[at(first)]},
                                    {"pitcher", qs(log.pitcher_name[at(log.pitch_pitcher[at(first)])])},
                                    {"pitches", pitches},
                                    {"result", qs(appearance_ending(log, last))}});
        }
        // Runs of other slots are stepped over whole too. `last` is never below `first`, so each
        // round moves on.
        first = last + 1;
    }
    return list;
}

// Takes the first date written in the warning's text. A warning that holds none gives null here,
// though "rest_warning" still carries its words.
QJsonValue rest_until(const std::optional<std::string>& warning) {
    if (!warning)
        return QJsonValue::Null;
    // Static, so the pattern is built once and not at every state.
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"));
    const QRegularExpressionMatch m = date.match(qs(*warning));
    return m.hasMatch() ? QJsonValue(m.captured()) : QJsonValue::Null;
}

// The words are part of the JSON, so whoever reads the state depends on them. Normal leaves the
// switch and ends at "ok".
QString limit_text(LimitState s) {
    switch (s) {
    case LimitState::warning:
        return QStringLiteral("near");
    case LimitState::alarm:
        return QStringLiteral("over");
    case LimitState::normal:
        break;
    }
    return QStringLiteral("ok");
}

} // namespace

// The rows keep the order they come in. No rows still gives an object with an empty list, distinct
// from the null that stands for no library.
QJsonValue workload_json(const std::string& date, const std::vector<WorkloadRow>& rows) {
    QJsonArray list;
    for (const WorkloadRow& r : rows)
        list.append(QJsonObject{{"pitcher", qs(r.pitcher)},
                                {"last_date", qs(r.last_date)},
                                {"last_day_pitches", r.last_day_pitches},
                                {"rest_days", r.rest_days},
                                {"eligible_on", qs(r.eligible_on)},
                                {"may_pitch", r.may_pitch}});
    return QJsonObject{{"date", qs(date)}, {"rows", list}};
}

// The pitcher's line under the names of the line's CSV columns (innings as "5.2", the rest as numbers),
// and as the panel writes it.
QJsonObject line_json(const PitcherLine& l) {
    // The header and line_counts must keep the same column order: names[0] is skipped, names[1]
    // takes the innings, and counts[0] lands under names[2]. A column added to one alone would
    // shift or overrun the names.
    const QStringList names = qs(kLineCsvHeader).split(u',');
    QJsonObject o;
    // His name is in the state already; the innings are text, the counts numbers.
    o[names[1]] = qs(innings_text(l.outs));
    const auto counts = line_counts(l);
    for (std::size_t c = 0; c < counts.size(); ++c)
        o[names[static_cast<qsizetype>(c) + 2]] = counts[c];
    o[QStringLiteral("text")] = qs(line_text(l));
    return o;
}

QByteArray live_state_json(const PitchLog& log, const LiveFacts& facts) {
    const PitcherFigures f = pitcher_figures(log, log.pitcher_no);
    // Still 0 before his first pitch, which makes the "hand" label empty if his figures carry the
    // same code.
    const std::int32_t hand = log.pitcher_hand[at(log.pitcher_no)];
    const Batter up = batter_up(log, hand);

    QJsonObject pitcher{{"number", log.pitcher_no},
                        {"name", qs(f.name)},
                        {"hand", qs(RadioGroup_st.label(f.hand))},
                        {"pitches", f.pitches},
                        {"strikes", f.strikes},
                        {"balls", f.balls},
                        {"strike_rate", qs(strike_rate_text(f.strikes, f.pitches))},
                        {"first_pitches", f.first_pitches},
                        {"first_pitch_strikes", f.first_pitch_strikes},
                        {"batters", f.batters},
                        {"whiffs", f.whiffs},
                        {"hits", f.hits},
                        {"vs_left", split(f.vs_left)},
                        {"vs_right", split(f.vs_right)},
                        {"line", line_json(pitcher_line(log, log.pitcher_no))},
                        {"limit", limit_text(limit_state(f.pitches, facts.pitch_limit))},
                        {"limit_pitches", facts.pitch_limit},
                        {"rest_until", rest_until(facts.rest_warning)},
                        {"rest_warning", facts.rest_warning ? QJsonValue(qs(*facts.rest_warning))
                                                            : QJsonValue(QJsonValue::Null)}};

    QJsonArray last;
    // Newest first, ten at most: with 23 pitches the indexes run from 22 to 13, numbers 23 to 14.
    // With 4 they run from 3 to 0, where the test against 0 ends the loop.
    for (int i = log.pitch_n - 1; i >= 0 && i >= log.pitch_n - 10; --i)
        last.append(pitch_of(log, i));

    // QJsonValue has no unsigned 64-bit form, hence the cast of the counter. An unknown side is
    // sent as an empty text, since a character made from 0 would be a text of length one.
    // QJsonObject sorts its keys, so the order written here is not the order sent.
    const QJsonObject state{
        {"seq", static_cast<qint64>(facts.seq)},
        {"inning", log.inning_no},
        {"outs", log.out_n},
        {"balls", log.ball_now},
        {"strikes", log.strike_now},
        {"game_pitches", log.pitch_n},
        {"batter",
         QJsonObject{{"slot", log.slot_up},
                     {"number", qs(up.number)},
                     {"name", qs(up.name)},
                     {"bats", up.bats ? QJsonValue(QString(QLatin1Char(up.bats))) : QJsonValue(QString())},
                     {"side", qs(side_label(up.bats))},
                     {"text", qs(batter_text(log.slot_up, up))},
                     {"appearances", appearances(log, log.slot_up)}}},
        {"pitcher", pitcher},
        {"zone", zone_rows(f.locations)},
        {"zone_left", zone_rows(f.vs_left.locations)},
        {"zone_right", zone_rows(f.vs_right.locations)},
        {"last_pitches", last},
        {"workload", facts.workload},
        {"game", QJsonObject{{"date", qs(log.info.date)},
                             {"team", qs(log.info.team)},
                             {"opponent", qs(log.info.opponent)},
                             {"venue", qs(log.info.venue)},
                             {"level", qs(log.info.level)}}}};
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

} // namespace pitch
