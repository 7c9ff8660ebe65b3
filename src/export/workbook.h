// SPDX-License-Identifier: GPL-3.0-or-later
// One game as one spreadsheet workbook (.xlsx): a sheet of the game's details, a sheet per pitch table,
// one for the distribution report and one for the count-situation report. The rows are the reports'
// own rows and lines, in UTF-8; numbers are stored as numbers, taken from the rows' own numbers (a count
// and its share as the line rounds it). Window-free (libxlsxwriter).
#pragma once

#include "log/pitch_log.h"

#include <string>

namespace pitch {

// Writes the workbook to `path`, replacing a file there whole or not at all; throws CannotCreateFile.
void write_workbook(const std::string& path, const PitchLog& log);

} // namespace pitch
