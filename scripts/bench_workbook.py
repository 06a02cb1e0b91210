#!/usr/bin/python3
"""Reads the same 100,000-row, three-column xlsx with our reader
(build/tests/workbook_items) and with openpyxl in read-only mode, side by
side in one run, and prints wall time and peak memory of each and the ratio.

  apt-get install python3-openpyxl   (libreoffice-calc-nogui optional)
  cmake --build build --target workbook_items
  /usr/bin/python3 scripts/bench_workbook.py [ROWS]

The workbook is made once into build/bench/: written by openpyxl and, when
LibreOffice is installed, opened and saved again by it, so the file is one a
spreadsheet application wrote. Both readers print every row as
content TAB name TAB note; the outputs must be identical.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
READER = os.path.join(ROOT, "build", "tests", "workbook_items")
RUNS = 3

OPENPYXL_READER = r'''
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
sheet = book.active
out = []
for row in sheet.iter_rows(min_row=1, max_col=3, values_only=True):
    cells = ["" if v is None else str(v) for v in (tuple(row) + (None, None, None))[:3]]
    if not cells[0] or not cells[1]:
        break
    out.append(cells[0].strip().replace("\r\n", "\\n") + "\t" + cells[1] + "\t" + cells[2] + "\n")
sys.stdout.write("".join(out))
'''


def make_workbook(path, rows):
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("items")
    for row in range(1, rows + 1):
        sheet.append(["https://www.example.com/item/%08d?lot=%d" % (row, row % 977),
                      "label-%06d" % row, "批次 %d 备注" % (row % 100)])
    book.save(path)
    if shutil.which("soffice"):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run(["soffice", "--headless", "--norestore", "--convert-to", "xlsx:Calc MS Excel 2007 XML",
                            "--outdir", out, path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.copyfile(os.path.join(out, os.path.basename(path)), path)


def measure(command):
    """Best wall time and best processor time (user + system) of RUNS runs,
    peak memory (MiB) and the output's digest. The processor time is the
    steadier figure on a machine shared with other work."""
    best, cpu, peak, digest = None, None, 0, None
    for _ in range(RUNS):
        with tempfile.TemporaryFile() as out:
            timed = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", *command], stdout=out,
                                   stderr=subprocess.PIPE, check=True, text=True)
            out.seek(0)
            digest = hashlib.sha256(out.read()).hexdigest()
        seconds, user, system, kilobytes = timed.stderr.strip().splitlines()[-1].split()
        best = float(seconds) if best is None else min(best, float(seconds))
        processor = float(user) + float(system)
        cpu = processor if cpu is None else min(cpu, processor)
        peak = max(peak, int(kilobytes) / 1024)
    return best, cpu, peak, digest


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    folder = os.path.join(ROOT, "build", "bench")
    os.makedirs(folder, exist_ok=True)
    workbook = os.path.join(folder, "rows%d.xlsx" % rows)
    if not os.path.exists(workbook):
        make_workbook(workbook, rows)
    ours = measure([READER, workbook])
    peer = measure([sys.executable, "-c", OPENPYXL_READER, workbook])
    print("workbook: %s (%d rows x 3 columns, %.1f MB)" % (workbook, rows, os.path.getsize(workbook) / 1e6))
    print("           wall      processor   peak memory")
    print("ours     : %6.2f s  %6.2f s  %7.1f MiB" % ours[:3])
    print("openpyxl : %6.2f s  %6.2f s  %7.1f MiB  (read-only mode)" % peer[:3])
    print("speed-up : %.1fx wall, %.1fx processor   same output: %s"
          % (peer[0] / max(ours[0], 0.01), peer[1] / max(ours[1], 0.01), ours[3] == peer[3]))
    return 0 if ours[3] == peer[3] else 1


if __name__ == "__main__":
    sys.exit(main())
