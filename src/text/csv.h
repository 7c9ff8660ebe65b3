// Comma-separated values as RFC 4180 writes them: a field holding a comma, a quote, CR or LF is quoted,
// its quotes doubled; every row, the last too, ends in CR LF. UTF-8 text, taken as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pitch {

std::string csv_field(std::string_view field);
// The fields joined by commas, then CR LF.
std::string csv_row(const std::vector<std::string>& fields);

// The byte-order mark that tells a spreadsheet a CSV file is UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace pitch
