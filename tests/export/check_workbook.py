#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a game's workbook with openpyxl and compares it, cell for cell, with the report files of the
same game (Big5 text) and the game's details.

usage: check_workbook.py BOOK.xlsx FOLDER BASE
FOLDER holds the report files, each named BASE + its fixed name, info.txt: the expected details sheet,
one "caption<TAB>value" line a row (UTF-8), and line.csv: every pitcher's line as the CSV export writes it.
Prints each difference and exits 1 when there is one."""
import glob
import os
import re
import sys

import openpyxl

TABLES = ["球數統計表", "安打統計表", "壞球統計表", "揮棒落空統計表", "高飛接殺統計表", "雙、三殺打統計表", "短打統計表"]
# A data line is indented; a name line ("投手名字：…") is not, whatever the name holds.
SHARE_LINE = re.compile(r"^ +(.+)\((\d+)\) +\( *([0-9.]+)%\)$")
problems = []


def problem(text):
    problems.append(text)
    if len(problems) <= 30:
        print(text)


def lines_of(path):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        problem(f"{path}: no CR LF at the end")
    return data.decode("cp950").split("\r\n")[:-1]


def rows_of(sheet):
    return [["" if v is None else v for v in row] for row in sheet.iter_rows(values_only=True)]


def trimmed(row):
    while row and row[-1] == "":
        row = row[:-1]
    return row


def check_table(book, folder, base, name):
    sheet = book[name]
    if sheet.freeze_panes != "A2":
        problem(f"{name}: heading row not frozen ({sheet.freeze_panes})")
    lines = lines_of(os.path.join(folder, base + name + ".xls"))
    rows = rows_of(sheet)
    if len(rows) != len(lines):
        problem(f"{name}: {len(rows)} rows, the file has {len(lines)} lines")
    for r, (line, row) in enumerate(zip(lines, rows), start=1):
        fields = line.split("\t")
        row = trimmed(row)
        if name == "球數統計表" and len(row) > len(fields):
            extra = row[len(fields):]
            if (r == 1 and extra != ["球速(km/h)"]) or (r > 1 and not (len(extra) == 1 and isinstance(extra[0], int))):
                problem(f"{name} row {r}: speed column {extra!r}")
            row = row[:len(fields)]
        if len(row) != len(fields):
            problem(f"{name} row {r}: {len(row)} cells, the file has {len(fields)} fields")
        for c, (field, cell) in enumerate(zip(fields, row)):
            if r == 1:
                field = field.strip(" ")  # the file aligns its headings with spaces; the cells have none
            # Numbers are numbers, except in the last column (the pitcher's name) and the heading row.
            if r > 1 and c < len(fields) - 1 and field.isdigit():
                if not isinstance(cell, int) or cell != int(field):
                    problem(f"{name} row {r} col {c + 1}: {cell!r}, expected the number {field}")
            elif not isinstance(cell, str) or cell != field:
                problem(f"{name} row {r} col {c + 1}: {cell!r}, expected the text {field!r}")


def blocks_of(sheet):
    """The sheet's blocks, by their title rows: each block's rows up to the blank row after it."""
    blocks, title = {}, None
    for row in rows_of(sheet):
        row = trimmed(row)
        if not row:
            title = None
        elif title is None:
            title = row[0]
            if title in blocks:
                problem(f"{sheet.title}: block {title} twice")
            blocks[title] = []
        else:
            blocks[title].append(row)
    return blocks


def check_report(book, folder, base, sheet_name, patterns):
    blocks = blocks_of(book[sheet_name])
    files = sorted(f for p in patterns for f in glob.glob(os.path.join(glob.escape(folder), glob.escape(base) + p)))
    if not files:
        problem(f"{sheet_name}: no report files in {folder}")
    titles = set()
    for path in files:
        title = os.path.basename(path)[len(base):-len(".txt")]
        titles.add(title)
        if title not in blocks:
            problem(f"{sheet_name}: no block {title}")
            continue
        rows, lines = blocks[title], lines_of(path)
        if len(rows) != len(lines):
            problem(f"{sheet_name} {title}: {len(rows)} rows, the file has {len(lines)} lines")
        for k, (line, row) in enumerate(zip(lines, rows), start=1):
            m = SHARE_LINE.match(line)
            if m:
                ok = (len(row) == 3 and row[0] == m.group(1) and isinstance(row[1], int)
                      and row[1] == int(m.group(2)) and isinstance(row[2], (int, float))
                      and abs(row[2] * 100 - float(m.group(3))) < 1e-9)
            else:
                ok = row == [line]
            if not ok:
                problem(f"{sheet_name} {title} line {k}: {row!r} for {line!r}")
    for extra in set(blocks) - titles:
        problem(f"{sheet_name}: block {extra} has no file")


def check_lines(book, folder):
    """The sheet 投手成績: a row per pitcher, the CSV's fields (innings as text, counts as numbers)."""
    import csv
    with open(os.path.join(folder, "line.csv"), encoding="utf-8-sig", newline="") as f:
        # The CSV keeps a formula-looking name behind an apostrophe; the sheet holds it as a string.
        expected = [[v[1:] if v[:1] == "'" and v[1:2] in ("=", "+", "-", "@", "\t", "\r", "'") else v
                     for v in row] for row in csv.reader(f)][1:]
    rows = rows_of(book["投手成績"])[1:]
    if len(rows) != len(expected):
        problem(f"投手成績: {len(rows)} rows, the CSV has {len(expected)}")
    for r, (fields, row) in enumerate(zip(expected, rows), start=2):
        got = [row[0], row[1]] + row[2:len(fields)]
        want = fields[:2] + [int(v) for v in fields[2:]]
        if got != want:
            problem(f"投手成績 row {r}: {got!r}, expected {want!r}")


def check_sheet(sheet):
    """A page set-up on every sheet, and no cell that a spreadsheet would run."""
    setup = sheet.page_setup
    if setup.orientation != "landscape":
        problem(f"{sheet.title}: printed {setup.orientation}, not landscape")
    if not sheet.sheet_properties.pageSetUpPr or not sheet.sheet_properties.pageSetUpPr.fitToPage \
            or setup.fitToWidth not in (None, 1) or setup.fitToHeight != 0:
        problem(f"{sheet.title}: not fitted to one page wide ({setup.fitToWidth} x {setup.fitToHeight})")
    if sheet.freeze_panes == "A2" and sheet.print_title_rows not in ("1:1", "$1:$1"):
        problem(f"{sheet.title}: heading row not printed on every page ({sheet.print_title_rows})")
    for row in sheet.iter_rows():
        for cell in row:
            if cell.data_type == "f":
                problem(f"{sheet.title} {cell.coordinate}: a formula {cell.value!r}")


def main():
    book_path, folder, base = sys.argv[1:4]
    book = openpyxl.load_workbook(book_path)
    expected = ["比賽"] + TABLES + ["統計表", "配球表", "投手成績"]
    if book.sheetnames != expected:
        problem(f"sheets {book.sheetnames}, expected {expected}")
    info = [line.split("\t", 1) for line in open(os.path.join(folder, "info.txt"), encoding="utf-8").read().splitlines()]
    if [trimmed(r) + [""] * (2 - len(trimmed(r))) for r in rows_of(book["比賽"])] != info:
        problem(f"比賽: {rows_of(book['比賽'])}, expected {info}")
    for name in TABLES:
        check_table(book, folder, base, name)
    for sheet in book.worksheets:
        check_sheet(sheet)
    check_report(book, folder, base, "統計表", ["*之ball.txt", "*之pos.txt"])
    check_report(book, folder, base, "配球表", ["配球表之*.txt"])
    check_lines(book, folder)
    if problems:
        print(f"{len(problems)} differences")
        return 1
    print("workbook matches the report files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
