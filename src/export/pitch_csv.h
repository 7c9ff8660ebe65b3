// SPDX-License-Identifier: GPL-3.0-or-later
// The pitch log as CSV, for pasting into a coach's own analyses: UTF-8 with a byte-order mark (so that a
// spreadsheet reads it as UTF-8), RFC 4180 quoting, CR LF line ends, a header row and a row per pitch.
// Window-free.
#pragma once

#include "log/pitch_log.h"

#include <string>
#include <string_view>

namespace pitch {

// The header row's field names, in column order.
inline constexpr std::string_view kCsvHeader =
    "pitch,inning,outs,batter,slot,batter_name,bats,strikes_before,balls_before,pitcher,pitcher_name,throws,"
    "type,location,strike_ball,batter_result,direction,trajectory,date,opponent,kmh";

// Fields are quoted as text/csv.h does; a text that a spreadsheet might take for a formula (= + - @, a
// tab or CR first) is written behind an apostrophe, which read_csv takes away again.

// The file's rows: the header and one row per recorded pitch, codes as their labels, empty where a pitch
// has no such code or its batter is unknown.
std::string pitch_log_csv(const PitchLog& log);

// Writes every pitcher's line (pitcher_lines_csv) to `path`, as write_pitch_csv writes its file.
void write_pitcher_lines_csv(const std::string& path, const PitchLog& log);

// Writes pitch_log_csv to `path` as a CSV file (write_csv_file); throws CannotCreateFile.
void write_pitch_csv(const std::string& path, const PitchLog& log);

} // namespace pitch
