/* The workbook export's anchor: a plain C program on libxlsxwriter writing given cells, nothing else.
 * Reads a dump of the cells (bench/exports.py makes it from a workbook) and writes them to a new
 * workbook. Each line: "S<TAB>sheet name" starts a sheet; "s|n<TAB>format<TAB>row<TAB>col<TAB>value" is a
 * text or a number, format 0 plain, 1 bold, 2 a share (0.00%); "\t", "\n" and "\\" are escaped.
 * Usage: xlsx_cells CELLS OUT.xlsx */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

static void unescape(char* s) {
    char* out = s;
    for (; *s; ++s) {
        if (*s == '\\' && s[1]) {
            ++s;
            *out++ = *s == 't' ? '\t' : *s == 'n' ? '\n' : *s;
        } else {
            *out++ = *s;
        }
    }
    *out = '\0';
}

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    FILE* in = fopen(argv[1], "r");
    if (!in)
        return 1;
    lxw_workbook* book = workbook_new(argv[2]);
    lxw_format* formats[3] = {NULL, workbook_add_format(book), workbook_add_format(book)};
    format_set_bold(formats[1]);
    format_set_num_format(formats[2], "0.00%");
    lxw_worksheet* sheet = NULL;
    static char line[1 << 16];
    while (fgets(line, sizeof line, in)) {
        line[strcspn(line, "\n")] = '\0';
        char* fields[5] = {0};
        int n = 0;
        for (char* p = line; n < 5;) {
            fields[n++] = p;
            char* tab = n < 5 ? strchr(p, '\t') : NULL;
            if (!tab)
                break;
            *tab = '\0';
            p = tab + 1;
        }
        if (fields[0][0] == 'S' && n == 2) {
            unescape(fields[1]);
            sheet = workbook_add_worksheet(book, fields[1]);
        } else if (sheet && n == 5) {
            lxw_format* f = formats[atoi(fields[1]) % 3];
            lxw_row_t row = (lxw_row_t)atoi(fields[2]);
            lxw_col_t col = (lxw_col_t)atoi(fields[3]);
            if (fields[0][0] == 'n') {
                worksheet_write_number(sheet, row, col, strtod(fields[4], NULL), f);
            } else {
                unescape(fields[4]);
                worksheet_write_string(sheet, row, col, fields[4], f);
            }
        }
    }
    fclose(in);
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
