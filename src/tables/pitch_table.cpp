// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/pitch_table.h"

#include "log/codes.h"
#include "text/text_file.h"

#include <algorithm>
#include <charconv>

namespace pitch {
namespace {

// Turns a pitch log into table rows and writes them as tab-separated text. build_table_rows picks
// the pitches a table lists, and make_row gives each 13 cells in the order of these headings; the
// short layout then drops two of them. column_headings and column_is_number rely on the same
// positions, so a column moved here must move in all of them.
constexpr std::array<std::string_view, kFullColumns> kHeadings{
    "球數",       "局數",       "棒次",   "球種",   "球進壘位置", "好壞球", "打擊者狀態",
    "球擊出方向", "球擊出方式", "好球數", "壞球數", "出局狀態",   "投手"};
// The columns the short layout leaves out.
constexpr int kDirectionColumn = 7;
// Must directly follow kDirectionColumn, as both are erased as one range.
constexpr int kTrajectoryColumn = 8;

// The longest value, -2147483648, takes 11 characters, so the buffer always suffices.
std::string decimal(std::int32_t n) {
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

TableRow make_row(const PitchLog& log, int i, count_pair count, Layout layout) {
    const PitchRecord& r = log.pitch_rec[i];
    TableRow row{decimal(i + 1),
                 decimal(log.pitch_inning[i]),
                 decimal(log.pitch_batter[i]),
                 std::string(RadioGroup_ball.label(r.ball)),
                 std::string(RadioGroup_pos.label(r.pos)),
                 std::string(RadioGroup_gb.label(r.gb)),
                 std::string(RadioGroup_player.label(r.player)),
                 std::string(RadioGroup_bp.label(r.bp)),
                 std::string(RadioGroup_bf.label(r.bf)),
                 decimal(count.strikes),
                 decimal(count.balls),
                 decimal(log.pitch_outs[i]),
                 log.pitcher_name[log.pitch_pitcher[i]]};
    // The end of an erased range is exclusive, hence the + 1: cells 7 and 8 go and 11 stay.
    if (layout == Layout::short_)
        row.erase(row.begin() + kDirectionColumn, row.begin() + kTrajectoryColumn + 1);
    return row;
}

} // namespace

std::vector<std::string_view> column_headings(Layout l) {
    std::vector<std::string_view> h(kHeadings.begin(), kHeadings.end());
    if (l == Layout::short_)
        h.erase(h.begin() + kDirectionColumn, h.begin() + kTrajectoryColumn + 1);
    return h;
}

// A short-layout column from 7 on is shifted by 2 to its full position: 7 becomes 9, strikes, a
// number; 10 becomes 12, the pitcher, text.
bool column_is_number(Layout l, int column) {
    if (l == Layout::short_ && column >= kDirectionColumn)
        column += kTrajectoryColumn - kDirectionColumn + 1;
    // Pitch, inning and batter lead the row; strikes, balls and outs follow the labels.
    constexpr int kBatterColumn = 2, kStrikesColumn = 9, kOutsColumn = 11;
    return column <= kBatterColumn || (column >= kStrikesColumn && column <= kOutsColumn);
}

std::vector<TableRow> build_table_rows(const pitch_table& table, const PitchLog& log, count_pair& pair) {
    std::vector<TableRow> rows;
    // A negative count cast to size_t would ask for a huge reserve, so it is raised to 0 first.
    rows.reserve(static_cast<std::size_t>(std::max(table.rows_in(log), 0)));
    for (int i = 0; i < log.pitch_n; ++i) {
        if (!table.lists(log.pitch_rec[i]))
            continue;
        // The caller's pair ends up with the count of the last listed pitch, and is left untouched
        // when none is listed.
        pair = {log.pitch_strikes[i], log.pitch_balls[i]};
        rows.push_back(make_row(log, i, pair, table.layout));
    }
    return rows;
}

// Only adds the file to the batch; the caller commits it, perhaps along with others.
void write_table_file(FileBatch& batch, const std::string& path, const pitch_table& table,
                      const std::vector<TableRow>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.emplace_back(table.header);
    for (const TableRow& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += '\t';
            line += row[c];
        }
        lines.push_back(std::move(line));
    }
    batch.add(path, lines);
}

// For a single file: the batch is its own and is committed at once.
void write_table_file(const std::string& path, const pitch_table& table, const std::vector<TableRow>& rows) {
    FileBatch batch;
    write_table_file(batch, path, table, rows);
    batch.commit();
}

} // namespace pitch
