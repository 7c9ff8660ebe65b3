// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/pitch_table.h"

#include "log/codes.h"
#include "text/text_file.h"

#include <algorithm>
#include <charconv>

namespace pitch {
namespace {

// In the order table_cells fills its cells; the two must change together, or headings stand over
// the wrong values.
constexpr std::array<std::string_view, kFullColumns> kHeadings{
    "球數",       "局數",       "棒次",   "球種",   "球進壘位置", "好壞球", "打擊者狀態",
    "球擊出方向", "球擊出方式", "好球數", "壞球數", "出局狀態",   "投手"};
// The columns the short layout leaves out.
constexpr int kDirectionColumn = 7;
// Must directly follow kDirectionColumn: both layouts' code cuts the two columns as one range.
constexpr int kTrajectoryColumn = 8;

// The longest value, "-2147483648", takes 11 characters, so the buffer always suffices and the
// result of to_chars needs no error check.
std::string decimal(std::int32_t n) {
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// Copies each cell into a string of its own, so the row does not depend on the log's text
// afterwards.
TableRow make_row(const PitchLog& log, int i, Layout layout) {
    const std::vector<TableCell> cells = table_cells(log, i, layout);
    TableRow row;
    row.reserve(cells.size());
    for (const TableCell& cell : cells)
        if (const std::int32_t* n = std::get_if<std::int32_t>(&cell))
            row.push_back(decimal(*n));
        else
            row.emplace_back(std::get<std::string_view>(cell));
    return row;
}

} // namespace

std::vector<std::string_view> column_headings(Layout l) {
    std::vector<std::string_view> h(kHeadings.begin(), kHeadings.end());
    // The end of an erase range is exclusive, hence the + 1: indexes 7 and 8 go, 13 headings
    // become 11, and the pitcher moves from index 12 to 10.
    if (l == Layout::short_)
        h.erase(h.begin() + kDirectionColumn, h.begin() + kTrajectoryColumn + 1);
    return h;
}

// `i` counts from 0 and must be below log.pitch_n; the first cell shows it from 1. The pitcher
// cell is a view into the log, so use the cells before the log changes or goes.
std::vector<TableCell> table_cells(const PitchLog& log, int i, Layout layout) {
    const PitchRecord& r = log.pitch_rec[i];
    std::vector<TableCell> cells{i + 1,
                                 log.pitch_inning[i],
                                 log.pitch_batter[i],
                                 RadioGroup_ball.label(r.ball),
                                 RadioGroup_pos.label(r.pos),
                                 RadioGroup_gb.label(r.gb),
                                 RadioGroup_player.label(r.player),
                                 RadioGroup_bp.label(r.bp),
                                 RadioGroup_bf.label(r.bf),
                                 log.pitch_strikes[i],
                                 log.pitch_balls[i],
                                 log.pitch_outs[i],
                                 std::string_view(log.pitcher_name[log.pitch_pitcher[i]])};
    if (layout == Layout::short_)
        cells.erase(cells.begin() + kDirectionColumn, cells.begin() + kTrajectoryColumn + 1);
    return cells;
}

std::vector<int> listed_pitches(const pitch_table& table, const PitchLog& log) {
    std::vector<int> pitches;
    // rows_in only sizes the reservation; lists() decides below. A negative count would turn into
    // a huge size without the max.
    pitches.reserve(static_cast<std::size_t>(std::max(table.rows_in(log), 0)));
    for (int i = 0; i < log.pitch_n; ++i)
        if (table.lists(log.pitch_rec[i]))
            pitches.push_back(i);
    return pitches;
}

// `pair` is overwritten at each listed pitch, so it ends with the strikes and balls of the last
// one; where none is listed it keeps the caller's value.
std::vector<TableRow> build_table_rows(const pitch_table& table, const PitchLog& log, count_pair& pair) {
    std::vector<TableRow> rows;
    const std::vector<int> pitches = listed_pitches(table, log);
    rows.reserve(pitches.size());
    for (int i : pitches) {
        pair = {log.pitch_strikes[i], log.pitch_balls[i]};
        rows.push_back(make_row(log, i, table.layout));
    }
    return rows;
}

// Only adds the file to the batch; the caller commits it. A table without rows still gives its
// header line.
void write_table_file(FileBatch& batch, const std::string& path, const pitch_table& table,
                      const std::vector<TableRow>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.emplace_back(table.header);
    for (const TableRow& row : rows) {
        std::string line;
        // The tab goes before every cell but the first, so 13 cells have 12 tabs and none trails.
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += '\t';
            line += row[c];
        }
        lines.push_back(std::move(line));
    }
    batch.add(path, lines);
}

// For a single file: a batch of its own, committed at once.
void write_table_file(const std::string& path, const pitch_table& table, const std::vector<TableRow>& rows) {
    FileBatch batch;
    write_table_file(batch, path, table, rows);
    batch.commit();
}

} // namespace pitch
