// SPDX-License-Identifier: GPL-3.0-or-later
// The seven pitch tables (the pitch record and six outcome tables): their descriptions, the rows built
// from the pitch log, and the tab-separated file. Window-free.
#pragma once

#include "log/codes.h"
#include "log/pitch_log.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pitch {

class FileBatch;

// Full rows have 13 columns; short rows leave out batted-ball direction and trajectory (11 columns).
enum class Layout { full, short_ };

inline constexpr int kFullColumns = 13;
inline constexpr int kShortColumns = 11;
inline constexpr int column_count(Layout l) {
    return l == Layout::full ? kFullColumns : kShortColumns;
}

// The headings of a layout's columns, as the grid shows them in its first row.
std::vector<std::string_view> column_headings(Layout l);

// Strikes and balls before a pitch. Each table window keeps one such pair (tol_g/tol_b, play_g/play_b, ...).
struct count_pair {
    std::int32_t strikes = 0;
    std::int32_t balls = 0;
    friend bool operator==(const count_pair&, const count_pair&) = default;
};

// Pitches whose code in `field` lies in first..last.
struct CodeRange {
    Field field;
    std::int32_t first;
    std::int32_t last;
    bool contains(const PitchRecord& r) const {
        const std::int32_t code = field_of(r, field);
        return code >= first && code <= last;
    }
};

struct pitch_table {
    std::optional<CodeRange> filter;     // which pitches become rows; none: every pitch
    Layout layout;                       // full or short rows
    std::int32_t PitchLog::*row_counter; // the log counter that equals the number of rows
    std::string_view header;             // the file's first line, without its CR LF
    std::string_view file_name;          // appended to the path chosen in the save dialog

    bool lists(const PitchRecord& r) const { return !filter || filter->contains(r); }
    std::int32_t rows_in(const PitchLog& log) const { return log.*row_counter; }
};

// The header lines differ only in which headings are followed by a space after their TAB.
namespace header_line {
inline constexpr std::string_view full_out = "球數\t局數\t棒次\t球種\t球進壘位置\t好壞球\t打擊者狀態\t"
                                             "球擊出方向\t球擊出方式\t好球數\t壞球數\t出局狀態\t 投手";
inline constexpr std::string_view full_count_out =
    "球數\t局數\t棒次\t球種\t球進壘位置\t好壞球\t打擊者狀態\t"
    "球擊出方向\t球擊出方式\t好球數\t 壞球數\t 出局狀態\t 投手";
inline constexpr std::string_view short_out =
    "球數\t局數\t棒次\t球種\t球進壘位置\t好壞球\t打擊者狀態\t好球數\t壞球數\t出局狀態\t 投手";
inline constexpr std::string_view short_count_out =
    "球數\t局數\t棒次\t球種\t球進壘位置\t好壞球\t打擊者狀態\t好球數\t 壞球數\t 出局狀態\t 投手";
} // namespace header_line

namespace tables {
// clang-format off
inline constexpr pitch_table tol_ball{std::nullopt, Layout::full, &PitchLog::pitch_n,
    header_line::full_out, "球數統計表.xls"};
inline constexpr pitch_table play_safe{CodeRange{Field::player, status::infield_hit, status::home_run},
    Layout::full, &PitchLog::hit_n, header_line::full_out, "安打統計表.xls"};
inline constexpr pitch_table bad_ball{CodeRange{Field::gb, gb_code::ball, gb_code::ball},
    Layout::short_, &PitchLog::bad_n, header_line::short_count_out, "壞球統計表.xls"};
inline constexpr pitch_table no{CodeRange{Field::player, status::swing_miss, status::swing_miss},
    Layout::short_, &PitchLog::miss_n, header_line::short_out, "揮棒落空統計表.xls"};
inline constexpr pitch_table fly_out{CodeRange{Field::player, status::fly_out, status::fly_out},
    Layout::full, &PitchLog::fly_n, header_line::full_count_out, "高飛接殺統計表.xls"};
inline constexpr pitch_table out_23{CodeRange{Field::player, status::double_play, status::triple_play},
    Layout::full, &PitchLog::dp_n, header_line::full_count_out, "雙、三殺打統計表.xls"};
inline constexpr pitch_table short_{CodeRange{Field::bf, kBunt, kBunt},
    Layout::full, &PitchLog::bunt_n, header_line::full_count_out, "短打統計表.xls"};
// clang-format on

// The seven tables, the pitch record first.
inline constexpr std::array<const pitch_table*, 7> all{&tol_ball, &play_safe, &bad_ball, &no,
                                                       &fly_out,  &out_23,    &short_};
} // namespace tables

// One row: the cell texts (UTF-8) in column order.
using TableRow = std::vector<std::string>;
// A cell before it is text: a number (pitch, inning, batter, strikes, balls, outs), or a label or a
// name (the log's, valid while the log is).
using TableCell = std::variant<std::int32_t, std::string_view>;

// The pitches a table lists, as indices into the log, in the order of the game.
std::vector<int> listed_pitches(const pitch_table& table, const PitchLog& log);
// The cells of pitch i's row in the layout's columns; its row is their text.
std::vector<TableCell> table_cells(const PitchLog& log, int i, Layout layout);

// The rows of a table, one per listed pitch in the order of the game. Each row sets `pair` to the
// strikes and balls before its pitch. Pitches the table does not list leave `pair` alone.
std::vector<TableRow> build_table_rows(const pitch_table& table, const PitchLog& log, count_pair& pair);

// Writes the header line and the rows, TAB between fields, CR LF after every line, in Big5.
// The file is replaced whole or not at all; throws CannotCreateFile when it cannot be written.
void write_table_file(const std::string& path, const pitch_table& table, const std::vector<TableRow>& rows);
// The same file added to a batch of files written together (see FileBatch in text/text_file.h).
void write_table_file(FileBatch& batch, const std::string& path, const pitch_table& table,
                      const std::vector<TableRow>& rows);

} // namespace pitch
