// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/pitch_csv.h"

#include "entry/batters.h"
#include "log/codes.h"
#include "reports/pitcher_line.h"
#include "text/csv.h"

#include <charconv>

namespace pitch {
namespace {

void append_number(std::string& row, std::int32_t n) {
    // Sixteen characters hold the longest 32-bit number, "-2147483648" with 11, so to_chars cannot
    // run out of room and its error code is not looked at. It writes no terminating zero: the end
    // pointer it returns marks where the digits stop.
    char buf[16];
    row.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

} // namespace

std::string pitch_log_csv(const PitchLog& log) {
    std::string out(kCsvHeader);
    out += "\r\n";
    // Both are the same on every row, so they are quoted once here and appended as they stand;
    // passing them through text() would quote them a second time.
    const std::string date = csv_field(log.info.date), opponent = csv_field(log.info.opponent);
    for (int i = 0; i < log.pitch_n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const PitchRecord& r = log.pitch_rec[at];
        const Batter& b = log.pitch_bat[at];
        const std::int32_t p = log.pitch_pitcher[at];
        // Each helper writes the comma after its field, so an empty label still keeps its column.
        // The calls below must stay in the order of kCsvHeader.
        const auto text = [&out](std::string_view s) { append_csv_field(out, s), out += ','; };
        const auto number = [&out](std::int32_t n) { append_number(out, n), out += ','; };
        number(i + 1);
        number(log.pitch_inning[at]);
        number(log.pitch_outs[at]);
        number(log.pitch_batter[at]);
        // Without a slot the field stays empty, but the comma after it is still written, or the
        // later columns would shift left.
        if (log.pitch_slot[at] > 0)
            append_number(out, log.pitch_slot[at]);
        out += ',';
        text(b.name);
        text(side_label(b.bats));
        number(log.pitch_strikes[at]);
        number(log.pitch_balls[at]);
        number(p);
        text(log.pitcher_name[static_cast<std::size_t>(p)]);
        text(RadioGroup_st.label(log.pitcher_hand[static_cast<std::size_t>(p)]));
        text(RadioGroup_ball.label(r.ball));
        text(RadioGroup_pos.label(r.pos));
        text(RadioGroup_gb.label(r.gb));
        text(RadioGroup_player.label(r.player));
        text(RadioGroup_bp.label(r.bp));
        text(RadioGroup_bf.label(r.bf));
        (out += date) += ',';
        (out += opponent) += ',';
        // The last column takes no comma after it; a pitch with no measured speed ends its row
        // with an empty field, not a 0.
        if (log.pitch_kmh[at] > 0)
            append_number(out, log.pitch_kmh[at]);
        out += "\r\n";
    }
    return out;
}

void write_pitch_csv(const std::string& path, const PitchLog& log) {
    write_csv_file(path, pitch_log_csv(log));
}

void write_pitcher_lines_csv(const std::string& path, const PitchLog& log) {
    write_csv_file(path, pitcher_lines_csv(log));
}

} // namespace pitch
