// SPDX-License-Identifier: GPL-3.0-or-later
// Comma-separated values as RFC 4180 writes them: a field holding a comma, a quote, CR or LF is quoted,
// its quotes doubled; every row, the last too, ends in CR LF. UTF-8 text, taken as it is.
//
// A spreadsheet runs a cell that begins with = + - @, a tab or a carriage return as a formula, so a text
// field that begins so is written behind an apostrophe ("'=1+1"), which a spreadsheet shows as text; a
// field that is a plain number ("-3", "58.3%") is left as it is. A text that already begins with an
// apostrophe before such a character gets one more, so that read_csv gives back every text as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pitch {

std::string csv_field(std::string_view field);
// csv_field appended to `out`, with no string of its own.
void append_csv_field(std::string& out, std::string_view field);
// The fields joined by commas, then CR LF.
std::string csv_row(const std::vector<std::string>& fields);
// The rows of a CSV text as csv_row writes them (a byte-order mark first is skipped), each field as it
// was before csv_field: unquoted, and without the apostrophe that kept it from being a formula.
std::vector<std::vector<std::string>> read_csv(std::string_view text);

// Writes a CSV file for a spreadsheet: the UTF-8 byte-order mark that tells it the text's encoding (every
// CSV file of the program has it; it is written here alone), then `rows`. The file is replaced whole or
// not at all; throws CannotCreateFile.
void write_csv_file(const std::string& path, std::string_view rows);

} // namespace pitch
