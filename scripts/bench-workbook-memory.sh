#!/usr/bin/env bash
# Memory of the workbook source by sheet length: max RSS (/usr/bin/time) of
# `tervona-cli items` and `tervona-cli batch` on workbooks of 10,000 and
# 100,000 rows as xlsx and ods, and of 10,000 and 65,536 rows (the format's
# limit) as xls; prints each figure and the longer sheet's ratio to the shorter.
# The strings are in the cells; the "shared" xlsx and xls hold them in the
# shared string table as Excel writes them (two different strings a row),
# which stays in memory while the sheet is read.
#   scripts/bench-workbook-memory.sh        (after scripts/build.sh tervona-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="$PWD/build/bin/tervona-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TERVONA_JOURNAL_DIR="$work/journal"
mkdir -p "$TERVONA_JOURNAL_DIR"

# Rows "ABC0000000000001" onwards: the content, and the same as picture name.
python3 - "$work" <<'PY'
import struct, sys, zipfile
folder = sys.argv[1]
values = lambda count: [f"ABC{k:013d}" for k in range(1, count + 1)]
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
MAIN = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

def xlsx(path, count, shared=False):
    if shared:
        rows = "".join(f'<row r="{k}"><c r="A{k}" t="s"><v>{2 * k - 2}</v></c><c r="B{k}" t="s"><v>{2 * k - 1}</v></c></row>'
                       for k in range(1, count + 1))
    else:
        rows = "".join(f'<row r="{k}"><c r="A{k}" t="inlineStr"><is><t>{v}</t></is></c>'
                       f'<c r="B{k}" t="inlineStr"><is><t>{v}</t></is></c></row>' for k, v in enumerate(values(count), 1))
    strings = f'<Relationship Id="rId2" Type="{REL}sharedStrings" Target="sharedStrings.xml"/>' if shared else ""
    parts = [("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}officeDocument" Target="xl/workbook.xml"/></Relationships>'),
             ("xl/workbook.xml", f'<workbook {MAIN} xmlns:r="{REL[:-1]}"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>'),
             ("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}worksheet" Target="worksheets/sheet1.xml"/>{strings}</Relationships>'),
             ("xl/worksheets/sheet1.xml", f"<worksheet {MAIN}><sheetData>{rows}</sheetData></worksheet>")]
    if shared:
        parts.append(("xl/sharedStrings.xml", f'<sst {MAIN}>' + "".join(f"<si><t>{v}</t></si>" for v in shared_strings(count)) + "</sst>"))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts: z.writestr(name, data)

def ods(path, count):
    cell = lambda v: f'<table:table-cell office:value-type="string"><text:p>{v}</text:p></table:table-cell>'
    rows = "".join(f"<table:table-row>{cell(v)}{cell(v)}</table:table-row>" for v in values(count))
    content = ('<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
               f'<table:table table:name="S">{rows}</table:table></office:spreadsheet></office:body></office:document-content>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)

def shared_strings(count):  # the value, then the value and "x"
    return [v + end for v in values(count) for end in ("", "x")]

def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data

def sst(strings):  # SST, then CONTINUE records of at most 8224 bytes, no string split
    pieces, data = [], struct.pack("<II", len(strings), len(strings))
    for text in strings:
        item = struct.pack("<HB", len(text), 0) + text.encode()
        if len(data) + len(item) > 8224:
            pieces.append(data)
            data = b""
        data += item
    pieces.append(data)
    return record(0x00FC, pieces[0]) + b"".join(record(0x003C, p) for p in pieces[1:])

def xls_stream(count, shared=False):  # BIFF8: globals with one sheet, then LABEL (or LABELSST) cells
    bof, eof = record(0x0809, struct.pack("<HH", 0x0600, 5) + bytes(12)), record(0x000A, b"")
    table = sst(shared_strings(count)) if shared else b""
    sheet_at = len(bof) + len(table) + 4 + 9 + len(eof)
    if shared:
        cells = b"".join(record(0x00FD, struct.pack("<HHHI", row, column, 0, 2 * row + column))
                         for row in range(count) for column in (0, 1))
    else:
        cells = b"".join(record(0x0204, struct.pack("<HHHHB", row, column, 0, len(v), 0) + v.encode())
                         for row, v in enumerate(values(count)) for column in (0, 1))
    return (bof + table + record(0x0085, struct.pack("<IBBBB", sheet_at, 0, 0, 1, 0) + b"S") + eof +
            record(0x0809, struct.pack("<HH", 0x0600, 0x10) + bytes(12)) + cells + eof)

def compound(stream):  # 512-byte sectors: FAT, directory, then the Workbook stream
    stream = stream.ljust(4096, b"\0")
    count = (len(stream) + 511) // 512
    fat = 1
    while fat * 128 < fat + 1 + count: fat += 1
    table = [0xFFFFFFFF] * (fat * 128)
    table[:fat] = [0xFFFFFFFD] * fat
    table[fat] = 0xFFFFFFFE
    for i in range(count): table[fat + 1 + i] = 0xFFFFFFFE if i + 1 == count else fat + 2 + i
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIII", header, 0x2C, fat, fat, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE)
    struct.pack_into("<109I", header, 0x4C, *range(fat), *([0xFFFFFFFF] * (109 - fat)))
    directory = bytearray(512)
    for index, (name, kind, start, size) in enumerate((("Root Entry", 5, 0xFFFFFFFE, 0), ("Workbook", 2, fat + 1, len(stream)))):
        at, encoded = 128 * index, name.encode("utf-16-le")
        directory[at:at + len(encoded)] = encoded
        struct.pack_into("<HB", directory, at + 0x40, len(encoded) + 2, kind)
        struct.pack_into("<III", directory, at + 0x44, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
        struct.pack_into("<II", directory, at + 0x74, start, size)
    return bytes(header) + struct.pack(f"<{len(table)}I", *table) + bytes(directory) + stream.ljust(512 * count, b"\0")

for n in (10000, 100000):
    xlsx(f"{folder}/{n}.xlsx", n)
    xlsx(f"{folder}/{n}.shared.xlsx", n, shared=True)
    ods(f"{folder}/{n}.ods", n)
for n in (10000, 65536):
    with open(f"{folder}/{n}.xls", "wb") as f: f.write(compound(xls_stream(n)))
    with open(f"{folder}/{n}.shared.xls", "wb") as f: f.write(compound(xls_stream(n, shared=True)))
PY

rss() {  # max RSS in KB of a command run in a fresh empty folder
  rm -rf "$work/out"; mkdir -p "$work/out"
  (cd "$work/out" && /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>"$work/stderr") ||
    { cat "$work/stderr" >&2; exit 1; }
  cat "$work/rss"
}
for pair in "xlsx 10000 100000" "shared.xlsx 10000 100000" "ods 10000 100000" "xls 10000 65536" "shared.xls 10000 65536"; do
  read -r format short long <<< "$pair"
  for command in items batch; do
    extra=(); [ "$command" = batch ] && extra=(--out-dir .)
    a=$(rss "$cli" "$command" --workbook "$work/$short.$format" "${extra[@]}")
    b=$(rss "$cli" "$command" --workbook "$work/$long.$format" "${extra[@]}")
    awk -v f="$format" -v c="$command" -v s="$short" -v l="$long" -v a="$a" -v b="$b" 'BEGIN {
      printf "%-11s %-5s %6d rows %6d KB, %6d rows %6d KB: %.3fx\n", f, c, s, a, l, b, b / a }'
  done
done
