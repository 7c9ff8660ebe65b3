// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/workbook.h"

#include "entry/batters.h"
#include "reports/count_situation.h"
#include "reports/distribution.h"
#include "reports/pitcher_line.h"
#include "tables/pitch_table.h"
#include "text/share.h"
#include "text/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <variant>
#include <xlsxwriter.h>

namespace pitch {
namespace {

std::string_view trim_left(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

std::string_view trim_right(std::string_view s) {
    const std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

// The workbook being built, with the two formats its sheets share.
class Book {
  public:
    explicit Book(const std::string& path) : book_(workbook_new(path.c_str())) {
        if (!book_)
            return;
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        share_ = workbook_add_format(book_);
        format_set_num_format(share_, "0.00%");
    }
    ~Book() {
        if (book_)
            workbook_close(book_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    bool ok() const { return book_ != nullptr; }
    lxw_worksheet* sheet(std::string_view name) {
        return workbook_add_worksheet(book_, std::string(name).c_str());
    }
    lxw_format* bold() const { return bold_; }
    lxw_format* share() const { return share_; }
    // Writes the file; false when it could not be written.
    bool close() {
        const lxw_error e = workbook_close(book_);
        book_ = nullptr;
        return e == LXW_NO_ERROR;
    }

  private:
    lxw_workbook* book_;
    lxw_format* bold_ = nullptr;
    lxw_format* share_ = nullptr;
};

// Always a string cell: a name such as "=1+1" is shown, never run.
void text(lxw_worksheet* s, lxw_row_t row, lxw_col_t col, std::string_view t, lxw_format* f = nullptr) {
    worksheet_write_string(s, row, col, std::string(t).c_str(), f);
}

// Printed as a coach reads it: across the page, as wide as one page, the heading row (when the sheet
// has one) on every page.
void page_setup(lxw_worksheet* s, bool heading_row) {
    worksheet_set_landscape(s);
    worksheet_set_paper(s, 9); // A4
    worksheet_fit_to_pages(s, 1, 0);
    if (heading_row)
        worksheet_repeat_rows(s, 0, 0);
}

void game_sheet(Book& book, const PitchLog& log) {
    lxw_worksheet* s = book.sheet("比賽");
    worksheet_set_column(s, 0, 0, 12, nullptr);
    worksheet_set_column(s, 1, 1, 40, nullptr);
    page_setup(s, false);
    lxw_row_t row = 0;
    for (const GameInfoField& f : game_info_fields) {
        text(s, row, 0, f.caption, book.bold());
        text(s, row++, 1, log.info.*f.value);
    }
}

// A pitch table as its file holds it: the header line's fields over the rows' cells.
void table_sheet(Book& book, const PitchLog& log, const pitch_table& table) {
    std::string_view name = table.file_name;
    name = name.substr(0, name.rfind('.'));
    lxw_worksheet* s = book.sheet(name);
    worksheet_set_column(s, 0, static_cast<lxw_col_t>(column_count(table.layout) - 1), 12, nullptr);
    worksheet_freeze_panes(s, 1, 0);
    page_setup(s, true);
    std::string_view header = table.header;
    for (lxw_col_t col = 0;; ++col) {
        const std::size_t tab = header.find('\t');
        // The text files align their headings with spaces; a cell needs none.
        text(s, 0, col, trim_right(trim_left(header.substr(0, tab))), book.bold());
        if (tab == std::string_view::npos)
            break;
        header.remove_prefix(tab + 1);
    }
    // The pitch record, a row a pitch, adds each pitch's speed after the file's columns.
    const bool speeds = &table == &tables::tol_ball;
    const auto speed_col = static_cast<lxw_col_t>(column_count(table.layout));
    if (speeds)
        text(s, 0, speed_col, "球速(km/h)", book.bold());
    lxw_row_t row = 1;
    for (int i : listed_pitches(table, log)) {
        if (speeds && log.pitch_kmh[i] > 0)
            worksheet_write_number(s, row, speed_col, log.pitch_kmh[i], nullptr);
        lxw_col_t col = 0;
        for (const TableCell& cell : table_cells(log, i, table.layout)) {
            if (const std::int32_t* n = std::get_if<std::int32_t>(&cell))
                worksheet_write_number(s, row, col, *n, nullptr);
            else
                text(s, row, col, std::get<std::string_view>(cell));
            ++col;
        }
        ++row;
    }
}

// A report's lines, a data line in its three columns (label, count, share) from its numbers; under a
// bold title that names the block as its file name does.
void report_lines(Book& book, lxw_worksheet* s, lxw_row_t& row, std::string_view title,
                  const std::vector<std::string>& lines, const std::vector<ShareCount>& counts) {
    text(s, row++, 0, title, book.bold());
    auto count = counts.begin();
    for (std::size_t i = 0; i < lines.size(); ++i, ++row) {
        if (count == counts.end() || count->line != i) {
            text(s, row, 0, lines[i]);
            continue;
        }
        text(s, row, 0, count->label);
        worksheet_write_number(s, row, 1, count->n, nullptr);
        worksheet_write_number(s, row, 2, share_percent(count->n, count->t) / 100, book.share());
        ++count;
    }
    ++row; // a blank row between blocks
}

void report_sheet_columns(lxw_worksheet* s) {
    worksheet_set_column(s, 0, 0, 34, nullptr);
    worksheet_set_column(s, 1, 2, 10, nullptr);
    page_setup(s, false);
}

void distribution_sheet(Book& book, const PitchLog& log) {
    lxw_worksheet* s = book.sheet("統計表");
    report_sheet_columns(s);
    Distribution res(log);
    lxw_row_t row = 0;
    for (std::int32_t c = 1; c <= static_cast<std::int32_t>(res_conditions.size()); ++c)
        for (std::int32_t k = 1; k <= log.pitcher_no; ++k) {
            const ResBlock block = res.build_res(c, k);
            const std::string& name = log.pitcher_name[static_cast<std::size_t>(k)];
            report_lines(book, s, row, res_block_name(c, k, name, "ball"), block.ball, block.ball_counts);
            report_lines(book, s, row, res_block_name(c, k, name, "pos"), block.pos, block.pos_counts);
        }
}

void count_situation_sheet(Book& book, const PitchLog& log) {
    lxw_worksheet* s = book.sheet("配球表");
    report_sheet_columns(s);
    CountSituationReport report;
    lxw_row_t row = 0;
    std::vector<ShareCount> counts;
    for (std::int32_t k = 1; k <= log.pitcher_no; ++k) {
        report.set_pitcher_no = k;
        counts.clear();
        const std::vector<std::string> lines = report.display_step(log, &counts);
        report_lines(book, s, row, count_situation_name(k, log.pitcher_name[static_cast<std::size_t>(k)]),
                     lines, counts);
    }
}

// Every pitcher's line, a row each under the columns' headings; the first-pitch share after them.
void line_sheet(Book& book, const PitchLog& log) {
    lxw_worksheet* s = book.sheet("投手成績");
    page_setup(s, true);
    worksheet_set_column(s, 0, 0, 16, nullptr);
    worksheet_freeze_panes(s, 1, 1);
    lxw_col_t col = 0;
    for (std::string_view h : kLineHeadings)
        text(s, 0, col++, h, book.bold());
    text(s, 0, col, "首球好球後勝", book.bold());
    lxw_row_t row = 1;
    for (const PitcherLine& l : pitcher_lines(log)) {
        text(s, row, 0, l.pitcher);
        text(s, row, 1, innings_text(l.outs)); // "5.2" is innings and outs, not a decimal number
        lxw_col_t c = 2;
        for (int n : line_counts(l))
            worksheet_write_number(s, row, c++, n, nullptr);
        if (l.first_pitch_strikes > 0)
            worksheet_write_number(s, row, c, double(l.won_after_first_strike) / l.first_pitch_strikes,
                                   book.share());
        ++row;
    }
}

// A file of its own in the temporary folder, removed when this goes.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pitchchart-XXXXXX.xlsx").string();
        const int fd = ::mkstemps(pattern.data(), 5);
        if (fd >= 0) {
            ::close(fd);
            path = std::move(pattern);
        }
    }
    ~ScratchFile() {
        if (!path.empty())
            std::remove(path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};

} // namespace

void write_workbook(const std::string& path, const PitchLog& log) {
    // The library writes a named file; it is built aside and then put in place like every report file.
    const ScratchFile scratch;
    if (scratch.path.empty())
        throw CannotCreateFile(path, errno);
    {
        Book book(scratch.path);
        if (!book.ok())
            throw CannotCreateFile(path, errno);
        game_sheet(book, log);
        for (const pitch_table* t : tables::all)
            table_sheet(book, log, *t);
        distribution_sheet(book, log);
        count_situation_sheet(book, log);
        line_sheet(book, log);
        if (!book.close())
            throw CannotCreateFile(path, errno);
    }
    // Read in one go, at the size the library gave it.
    std::ifstream in(scratch.path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size < 0 || !in.seekg(0) || !in.read(bytes.data(), size))
        throw CannotCreateFile(path, errno);
    FileBatch batch;
    batch.add_bytes(path, bytes);
    batch.commit();
}

} // namespace pitch
