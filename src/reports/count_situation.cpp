// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/count_situation.h"

#include "text/share.h"
#include "text/text_file.h"

#include <algorithm>

namespace pitch {
namespace {

constexpr std::string_view kRule = "---------------------";
constexpr std::string_view kListBreak = "########";
constexpr std::string_view kItemIndent = "              "; // fourteen spaces

// Adds 1 to cell `code` of the row and to its total, for a code the row has a cell for.
void tally(std::span<std::int32_t> row, std::int32_t& total, std::int32_t code) {
    if (code < 1 || code >= static_cast<std::int32_t>(row.size()))
        return;
    ++row[code];
    ++total;
}

// One item line per nonzero cell of the row, in code order (its numbers into `counts` when given), each
// cell cleared once read.
void append_items(std::vector<std::string>& lines, std::vector<ShareCount>* counts,
                  std::span<std::int32_t> row, std::int32_t total, const CodeGroup& codes) {
    for (std::int32_t code = 1; code < static_cast<std::int32_t>(row.size()); ++code) {
        if (const std::int32_t n = row[code]; n != 0) {
            if (counts)
                counts->push_back({lines.size(), codes.label(code), n, total});
            std::string line(kItemIndent);
            line += codes.label(code);
            // Appended piece by piece: g++ 12 at -O3 warns falsely about "(" + std::string.
            line += '(';
            line += std::to_string(n);
            line += ") ";
            line += share_field(n, total);
            lines.push_back(std::move(line));
        }
        row[code] = 0;
    }
}

} // namespace

void CountSituationReport::tally_ball(const PitchLog& log, int i, int s) {
    tally(set_ball[s], set_ball_total[s], log.pitch_rec[i].ball);
}

void CountSituationReport::tally_pos(const PitchLog& log, int i, int s) {
    tally(set_pos[s], set_pos_total[s], log.pitch_rec[i].pos);
}

void CountSituationReport::clear_tallies() {
    set_ball = {};
    set_pos = {};
    set_ball_total = {};
    set_pos_total = {};
}

std::vector<std::string> CountSituationReport::display_step(const PitchLog& log,
                                                            std::vector<ShareCount>* counts) {
    // Only reachable pitcher numbers index the per-pitcher tables.
    const std::int32_t p = std::clamp(set_pitcher_no, 1, kMaxPitcherNo);

    const PitchLog::Span span = log.span_of(p);
    for (int i = span.first; i <= span.last; ++i)
        if (const int s = situation_of(log.count_code[i]); s >= 0) {
            tally_ball(log, i, s);
            tally_pos(log, i, s);
        }

    // A pitcher who owns no pitch has an empty name and hand 0, which has no label: both lines end
    // at the colon and every block is empty.
    std::vector<std::string> lines;
    lines.reserve(2 + kSituations * 4 + labels::ball.size() + labels::pos.size());
    lines.push_back("投手名字:" + log.pitcher_name[p]);
    lines.push_back("投球方式:" + std::string(RadioGroup_st.label(log.pitcher_hand[p])));
    for (int s = 0; s < kSituations; ++s) {
        lines.emplace_back(kRule);
        lines.emplace_back(count_situations[s].title);
        lines.emplace_back(kRule);
        append_items(lines, counts, set_ball[s], set_ball_total[s], RadioGroup_ball);
        lines.emplace_back(kListBreak);
        append_items(lines, counts, set_pos[s], set_pos_total[s], RadioGroup_pos);
    }

    // `>=` rather than `==`: a counter past the last pitcher still wraps instead of running on.
    set_pitcher_no = set_pitcher_no >= log.pitcher_no ? 1 : set_pitcher_no + 1;
    set_ball_total = {};
    set_pos_total = {};
    return lines;
}

std::string count_situation_name(std::int32_t i, std::string_view name) {
    std::string report = "配球表之" + std::to_string(i) + "之";
    report += name;
    return report;
}

std::string count_situation_file_name(const std::string& base, std::int32_t i, std::string_view name) {
    const std::string path = base + count_situation_name(i, name) + ".txt";
    check_name_piece(name, path);
    return path;
}

} // namespace pitch
