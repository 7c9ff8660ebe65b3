// SPDX-License-Identifier: GPL-3.0-or-later
// One game as one spreadsheet workbook (.xlsx): a sheet of the game's details, a sheet per pitch table,
// one for the distribution report and one for the count-situation report. The rows are the reports'
// own rows and lines, in UTF-8; numbers are stored as numbers. Window-free (libxlsxwriter).
#pragma once

#include "log/pitch_log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pitch {

// A data line of the per-pitcher reports ("              滑球(3)  ( 33.33%)") in its columns: the code's
// label, the count and the share in percent as the line writes it. Nothing for any other line.
struct ShareLine {
    std::string_view label;
    std::int32_t count = 0;
    double percent = 0;
};
std::optional<ShareLine> split_share_line(std::string_view line);

// Writes the workbook to `path`, replacing a file there whole or not at all; throws CannotCreateFile.
void write_workbook(const std::string& path, const PitchLog& log);

} // namespace pitch
