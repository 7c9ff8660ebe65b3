// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv.h"

namespace pitch {
namespace {

// Writes fields as CSV and reads them back, keeping text cells from running as formulas. csv_field
// puts the apostrophe on first and the quotes around it; read_csv undoes this in reverse,
// unquoting as it scans and dropping the apostrophe when a field ends. Both sides rely on
// guarded(), so a change to it affects writing and reading alike.
bool starts_formula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// "-3", "+2", "-1.5", "58.3%": a spreadsheet reads these as numbers, never as formulas; nor is the
// lone "-" that marks a figure with nothing to count.
bool plain_number(std::string_view s) {
    if (s == "-")
        return true;
    // A sign is skipped only when something follows it.
    std::size_t i = s.size() > 1 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // "58.3%" stops at the percent sign and passes; "-1-2" stops at the second minus and fails.
    if (i + 1 == s.size() && s[i] == '%')
        ++i;
    return digit && i == s.size();
}

// The apostrophe read_csv takes away: one before a formula's first character or another apostrophe.
bool guarded(std::string_view s) {
    return s.size() > 1 && s[0] == '\'' && (starts_formula(s[1]) || s[1] == '\'');
}

} // namespace

std::string csv_field(std::string_view field) {
    std::string cell;
    if (!field.empty() && ((starts_formula(field[0]) && !plain_number(field)) || guarded(field)))
        cell = "'";
    cell += field;
    // Tested with the apostrophe in place: =1,2 becomes "'=1,2" with the quotes outermost.
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string csv_row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        row += csv_field(fields[i]);
    }
    return row + "\r\n";
}

std::vector<std::vector<std::string>> read_csv(std::string_view text) {
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    const auto end_field = [&] {
        row.push_back(guarded(field) ? field.substr(1) : field);
        field.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            end_field();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // Steps over the CR so that the loop's own step passes the LF. A CR without an LF is
            // field text.
            i += c == '\r';
            end_field();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last row that lacks a line end; after a final line end both are empty and no extra
    // row appears.
    if (!field.empty() || !row.empty()) {
        end_field();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace pitch
