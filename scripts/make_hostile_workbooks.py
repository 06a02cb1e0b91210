#!/usr/bin/env python3
"""Writes hostile workbooks for scripts/fuzz-cli.sh into a folder: elements
nested 100,000 deep, repeat counts that would expand a few hundred bytes into
gigabytes, compound files whose sector chains loop, CSV files with open
quotes and odd bytes, and randomly damaged copies of the saved test
workbooks (seeded, so a finding repeats).

    scripts/make_hostile_workbooks.py FOLDER SEED COPIES
"""
import os
import random
import struct
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "batch", "workbook", "fixtures")
MAIN_NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
DEPTH = 100000


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts:
            archive.writestr(name, data)


def xlsx(path, sheet_data, shared=None):
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/>' % REL)
    if shared is not None:
        rels += '<Relationship Id="rId2" Type="%ssharedStrings" Target="sharedStrings.xml"/>' % REL
    parts = [
        ("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                        '<Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % REL),
        ("xl/workbook.xml", '<workbook %s xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>'
                            % (MAIN_NS, REL[:-1])),
        ("xl/_rels/workbook.xml.rels", rels + "</Relationships>"),
        ("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData>%s</sheetData></worksheet>" % (MAIN_NS, sheet_data)),
    ]
    if shared is not None:
        parts.append(("xl/sharedStrings.xml", "<sst %s>%s</sst>" % (MAIN_NS, shared)))
    write_zip(path, parts)


def ods(path, table, settings=None):
    content = ('<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
               '<table:table table:name="t">%s</table:table></office:spreadsheet></office:body>'
               '</office:document-content>' % table)
    parts = [("mimetype", "application/vnd.oasis.opendocument.spreadsheet"), ("content.xml", content)]
    if settings is not None:
        parts.append(("settings.xml", settings))
    write_zip(path, parts)


def ods_cell(paragraph, rows=1, columns=1):
    return ('<table:table-row table:number-rows-repeated="%d"><table:table-cell table:number-columns-repeated="%d" '
            'office:value-type="string"><text:p>%s</text:p></table:table-cell></table:table-row>'
            % (rows, columns, paragraph))


def nested(open_tag, close_tag, inner):
    return open_tag * DEPTH + inner + close_tag * DEPTH


def compound(stream, damage=None):
    """A compound file of 512-byte sectors: the allocation table in sector 0,
    the directory in 1, a Workbook stream from 2; `damage` may change the
    allocation table (a list of next sectors) before it is written."""
    stream = stream.ljust(4096, b"\0")
    count = (len(stream) + 511) // 512
    table = [0xFFFFFFFF] * 128
    table[0], table[1] = 0xFFFFFFFD, 0xFFFFFFFE
    for i in range(count):
        table[2 + i] = 0xFFFFFFFE if i + 1 == count else 3 + i
    if damage:
        damage(table)
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIII", header, 0x2C, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE)
    struct.pack_into("<I", header, 0x48, 0)
    struct.pack_into("<109I", header, 0x4C, 0, *([0xFFFFFFFF] * 108))
    directory = bytearray(512)
    for index, (name, kind, start, size) in enumerate((("Root Entry", 5, 0xFFFFFFFE, 0),
                                                      ("Workbook", 2, 2, len(stream)))):
        at = 128 * index
        encoded = name.encode("utf-16-le")
        directory[at:at + len(encoded)] = encoded
        struct.pack_into("<HB", directory, at + 0x40, len(encoded) + 2, kind)
        struct.pack_into("<II", directory, at + 0x74, start, size)
    return bytes(header) + struct.pack("<128I", *table) + bytes(directory) + stream.ljust(512 * count, b"\0")


def xls_stream():
    def record(kind, data):
        return struct.pack("<HH", kind, len(data)) + data
    bof = record(0x0809, struct.pack("<HH", 0x0600, 5) + bytes(12))
    eof = record(0x000A, b"")
    sheet_at = len(bof) + 4 + 9 + len(eof)
    globals_ = bof + record(0x0085, struct.pack("<IBBBB", sheet_at, 0, 0, 1, 0) + b"S") + eof
    labels = b"".join(record(0x0204, struct.pack("<HHHHB", 0, column, 0, 2, 0) + b"ok") for column in (0, 1))
    return globals_ + record(0x0809, struct.pack("<HH", 0x0600, 0x10) + bytes(12)) + labels + eof


def chain_damages():
    def loop_stream(table):
        table[3] = 2

    def loop_directory(table):
        table[1] = 1

    def leave_file(table):
        table[2] = 0x00FFFFFF
    return {"stream-loop": loop_stream, "directory-loop": loop_directory, "leaves-file": leave_file}


def zeros_with_difat_loop(path, megabytes):
    with open(path, "wb") as file:
        header = bytearray(512)
        header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
        struct.pack_into("<H", header, 0x1E, 9)
        file.write(header)
        file.truncate(megabytes << 20)


def damaged_copies(folder, rng, copies):
    sources = ["cases.xlsx", "cases.xls", "cases.ods", "cases.xlsx.shown.csv"]
    for name in sources:
        original = open(os.path.join(FIXTURES, name), "rb").read()
        extension = "csv" if name.endswith(".csv") else name.split(".")[1]
        for copy in range(copies):
            data = bytearray(original)
            if copy % 10 == 9:
                data = data[:rng.randrange(1, len(data))]  # cut short
            else:
                for _ in range(rng.randint(1, 8)):
                    data[rng.randrange(len(data))] = rng.randrange(256)
            with open(os.path.join(folder, "damaged-%s-%03d.%s" % (extension, copy, extension)), "wb") as file:
                file.write(data)


def main():
    folder, seed, copies = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    path = lambda name: os.path.join(folder, name)
    xlsx(path("nest-inline.xlsx"),
         '<row r="1"><c r="A1" t="inlineStr"><is>%s</is></c></row>' % nested("<r>", "</r>", "<t>x</t>"))
    xlsx(path("nest-shared.xlsx"), '<row r="1"><c r="A1" t="s"><v>0</v></c></row>',
         "<si>%s</si>" % nested("<r>", "</r>", "<t>x</t>"))
    xlsx(path("nest-cell.xlsx"), '<row r="1">%s</row>' % nested("<c>", "</c>", ""))
    ods(path("nest-span.ods"), ods_cell(nested("<text:span>", "</text:span>", "x")))
    ods(path("nest-row-group.ods"), nested("<table:table-row-group>", "</table:table-row-group>", ods_cell("x")))
    ods(path("nest-settings.ods"), ods_cell("x") + ods_cell("y"),
        '<office:document-settings xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0">%s</office:document-settings>'
        % nested("<config:config-item-set>", "</config:config-item-set>",
                 '<config:config-item config:name="ActiveTable">t</config:config-item>'))
    ods(path("spaces.ods"), ods_cell('<text:s text:c="1000000000"/>'))
    ods(path("spaces-many.ods"), ods_cell('<text:s text:c="4000000"/>' * 100))
    ods(path("repeat-rows.ods"), ods_cell("x" * 300, rows=1048576))
    ods(path("repeat-both.ods"), ods_cell("x" * 100, rows=1000000, columns=4000000000))
    ods(path("repeat-odd.ods"), ods_cell("x", rows=-5, columns=99999999999999))
    zeros_with_difat_loop(path("difat-loop-1m.xls"), 1)
    zeros_with_difat_loop(path("difat-loop-8m.xls"), 8)
    with open(path("good-built.xls"), "wb") as file:
        file.write(compound(xls_stream()))
    for name, damage in chain_damages().items():
        with open(path("chain-%s.xls" % name), "wb") as file:
            file.write(compound(xls_stream(), damage))
    csvs = {
        "open-quote.csv": b'a,1\r\n"b,2\r\nc,3\r\n',
        "nul-bytes.csv": b"a\0b,1\r\n\0,\0\r\n",
        "utf16-odd.csv": b"\xff\xfea\0,\0b",
        "long-line.csv": b"x" * 3000000 + b",n\r\n",
        "quotes-only.csv": b'"' * 10001,
    }
    for name, data in csvs.items():
        with open(path(name), "wb") as file:
            file.write(data)
    damaged_copies(folder, rng, copies)


if __name__ == "__main__":
    main()
