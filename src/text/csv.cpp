// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv.h"

#include "text/text_file.h"

namespace pitch {
namespace {

// Turns fields into CSV text and back. Writing and reading share one rule for the apostrophe:
// append_csv_field adds one where guarded holds or a formula would start, and read_csv takes one
// off where guarded holds, so the two must change together. csv_field and csv_row go through
// append_csv_field, while write_csv_file expects rows that are already escaped.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool starts_formula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// "-3", "+2", "-1.5", "58.3%": a spreadsheet reads these as numbers, never as formulas; nor is the
// lone "-" that marks a figure with nothing to count.
bool plain_number(std::string_view s) {
    if (s == "-")
        return true;
    // A sign is skipped only when something follows it, so a lone "+" stops the loop at once and
    // is no number.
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
    // In "58.3%" the loop stops at index 4, the last character, and steps over it; in "5%3" the
    // percent sign is not last, so i stays short of the end.
    if (i + 1 == s.size() && s[i] == '%')
        ++i;
    return digit && i == s.size();
}

// The apostrophe read_csv takes away: one before a formula's first character or another apostrophe.
bool guarded(std::string_view s) {
    return s.size() > 1 && s[0] == '\'' && (starts_formula(s[1]) || s[1] == '\'');
}

} // namespace

void append_csv_field(std::string& out, std::string_view field) {
    // "-3+2" is no plain number and gets an apostrophe; "'=1" is guarded and becomes "''=1".
    const bool apostrophe =
        !field.empty() && ((starts_formula(field[0]) && !plain_number(field)) || guarded(field));
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        if (apostrophe)
            out += '\'';
        out += field;
        return;
    }
    out += '"';
    // The apostrophe goes inside the quotes because read_csv tests guarded on the unquoted field.
    if (apostrophe)
        out += '\'';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string csv_field(std::string_view field) {
    std::string cell;
    append_csv_field(cell, field);
    return cell;
}

std::string csv_row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        append_csv_field(row, fields[i]);
    }
    return row + "\r\n";
}

void write_csv_file(const std::string& path, std::string_view rows) {
    std::string bytes;
    bytes.reserve(kUtf8Bom.size() + rows.size());
    (bytes += kUtf8Bom) += rows;
    FileBatch batch;
    batch.add_bytes(path, bytes);
    batch.commit();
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
            // Steps from the CR onto its LF, which the loop then passes; a CR with no LF after it
            // stays in the field.
            i += c == '\r';
            end_field();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last row that has no line end. After a final line break both are empty, so no extra
    // row appears.
    if (!field.empty() || !row.empty()) {
        end_field();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace pitch
