#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line's exports of the full game against their anchors, by CPU time (user + system) of
each process, run interleaved round after round:
  csv   pitchchart --export csv      against Python's csv module writing the same rows (read from JSON);
  xlsx  pitchchart --export xlsx     against a plain C program on libxlsxwriter writing the same cells;
  line  pitchchart --export line     (no anchor: its time only).
Prints the medians and the ratio of medians, with the range of the per-round ratios.
Usage: bench/exports.py BUILD_DIR [rounds]"""
import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

build = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
program = os.path.join(build, "src", "app", "pitchchart")
if not os.path.exists(program):
    program = os.path.join(build, "pitchchart")
work = tempfile.mkdtemp()
game = os.path.join(work, "game.pitchgame")
subprocess.run([os.path.join(build, "bench", "bench_export"), game], check=True)


def at(name):
    return os.path.join(work, name)


# What the anchors write: the rows and cells of the program's own exports, read back once.
subprocess.run([program, "--export", "csv", game, at("ref.csv")], check=True)
subprocess.run([program, "--export", "xlsx", game, at("ref.xlsx")], check=True)
with open(at("ref.csv"), newline="", encoding="utf-8-sig") as f:
    json.dump(list(csv.reader(f)), open(at("rows.json"), "w"))


def escape(v):
    return str(v).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


import openpyxl  # noqa: E402  (Debian python3-openpyxl; the tests read workbooks with it too)

with open(at("cells.tsv"), "w") as out:
    for sheet in openpyxl.load_workbook(at("ref.xlsx")).worksheets:
        out.write("S\t%s\n" % escape(sheet.title))
        for row in sheet.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                fmt = 2 if c.number_format == "0.00%" else 1 if c.font and c.font.b else 0
                kind = "n" if isinstance(c.value, (int, float)) else "s"
                out.write("%s\t%d\t%d\t%d\t%s\n" % (kind, fmt, c.row - 1, c.column - 1, escape(c.value)))

PY_CSV = ("import csv, json, sys\n"
          "rows = json.load(open(sys.argv[1]))\n"
          "with open(sys.argv[2], 'w', newline='', encoding='utf-8-sig') as f:\n"
          "    csv.writer(f).writerows(rows)\n")
cases = {
    "csv": [program, "--export", "csv", game, at("out.csv")],
    "python-csv": ["/usr/bin/python3", "-c", PY_CSV, at("rows.json"), at("anchor.csv")],
    "xlsx": [program, "--export", "xlsx", game, at("out.xlsx")],
    "c-xlsx": [os.path.join(build, "bench", "xlsx_cells"), at("cells.tsv"), at("anchor.xlsx")],
    "line": [program, "--export", "line", game, at("out-line.csv")],
}


def cpu_ms(argv):
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s failed" % argv[0])
    return (usage.ru_utime + usage.ru_stime) * 1000


names = list(cases)
for name in names:  # warm the caches
    cpu_ms(cases[name])
times = {name: [] for name in names}
for r in range(rounds):
    for i in range(len(names)):
        name = names[(i + r) % len(names)]  # each round starts with the next case
        times[name].append(cpu_ms(cases[name]))

same_csv = open(at("out.csv"), "rb").read() == open(at("anchor.csv"), "rb").read()
print("CPU time of each export, median of %d interleaved runs:" % rounds)
for name in names:
    print("  %-10s %7.1f ms" % (name, statistics.median(times[name])))
for mine, anchor in (("csv", "python-csv"), ("xlsx", "c-xlsx")):
    ratios = sorted(a / b for a, b in zip(times[mine], times[anchor]))
    print("  %s / %s: %.2f (per round %.2f-%.2f, middle half %.2f-%.2f)" % (
        mine, anchor, statistics.median(times[mine]) / statistics.median(times[anchor]), ratios[0],
        ratios[-1], ratios[len(ratios) // 4], ratios[(3 * len(ratios)) // 4]))
print("  the anchor's CSV has the export's bytes: %s" % ("yes" if same_csv else "no"))
shutil.rmtree(work)  # the game, the rows, the cells and every output: about 2 MB a run
