#!/usr/bin/python3
"""Makes the workbook fixtures of the reader tests with a real spreadsheet
application (LibreOffice, headless), once, by hand; CI uses the committed files.

  apt-get install libreoffice-calc-nogui python3-uno python3-openpyxl
  /usr/bin/python3 scripts/make_workbook_fixtures.py

openpyxl writes a source workbook with the cases; LibreOffice opens it,
calculates its formulas, makes the second sheet active and saves it as xlsx,
xls and ods (through its UNO interface: python3-uno), and exports from each
saved file the active sheet as CSV with the cell contents as shown.
It also saves the workbook with a password (protected.xls)
and writes bomb.xlsx, whose sheet inflates to 300 MB.
Those CSV files are the expected texts of the tests.
"""
import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "batch", "workbook", "fixtures")

# Field separator ",", quote '"', UTF-8, from line 1, no column types,
# language en-US, quoted fields as text off, special numbers on,
# cell contents as shown on, formulas off, spaces kept, and the sheet: 2,
# the one the source makes active (the reader must find it through the
# workbook view), or 1 in the ods, which keeps that sheet only.
CSV_FILTER = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false,%d'

# (column 1 value, its number format, column 2 name, column 3 note)
CASES = [
    ("ABC123", None, "n01", "备注一"),
    (1234567.891, "#,##0.00", "n02", None),
    (0.1234, "0.00%", "n03", "percent"),
    (datetime.date(2024, 1, 31), "yyyy-mm-dd", "n04", None),
    (datetime.datetime(2024, 2, 29, 13, 5, 9), "yyyy/m/d h:mm:ss", "n05", None),
    (42, "000000", "n06", None),
    (12345.678, "0.00E+00", "n07", None),
    ("=A6*2+0.4", "0", "n08", "formula"),
    ("line1\nline2\nline3", None, "n09", "line breaks"),
    ("  blanks around  ", None, "n10", "  kept in note  "),
    ("中文内容", None, "中文名", "中文备注"),
    ("dup-1", None, "dup", None),
    ("dup-2", None, "dup", None),
    ("slash", None, "a/b:c", None),
    (-1234.5, "#,##0.00;[Red](#,##0.00)", "n15", None),
    (0.5, "# ?/?", "n16", None),
    ("xyz", '"前缀"@', "n17", None),
    (3.14159, '0.0" 元"', "n18", None),
    (datetime.time(18, 0), "h:mm AM/PM", "n19", None),
    (1234, "#,##0", 1234567.5, None),
    (True, None, "n21", None),
    (0.000012345, None, "n22", None),
    (123456789012, None, "n23", None),
    ("=1/3", None, "n24", None),
    (datetime.date(2024, 3, 5), "mmm d, yyyy", "n25", None),
    (datetime.date(2024, 3, 5), "dddd", "n26", None),
    (1.5, "[h]:mm:ss", "n27", None),
    (1234567, '#,##0,"K"', "n28", None),
    (7, '0.0;-0.0;"零"', "n29", None),
    (0, '0.0;-0.0;"零"', "n30", None),
    (-7, "0.0", "n31", None),
    (1234.5, "0", "n32", None),
    (2.675, "0.00", "n33", None),
    (0.5, "#.##", "n34", None),
    (5, "0.###", "n35", None),
    (1234567, "0,000", "n36", None),
    ("=A2", "#,##0.00", "n37", None),
    ("tail-1", None, None, None),
    ("tail-2", None, None, None),
]


def make_source(path):
    book = openpyxl.Workbook()
    decoy = book.active
    decoy.title = "说明"
    decoy["A1"] = "the first sheet is not the active one"
    decoy["B1"] = "decoy"
    sheet = book.create_sheet("批量")
    for row, (value, number_format, name, note) in enumerate(CASES, start=1):
        cell = sheet.cell(row=row, column=1, value=value)
        if number_format:
            cell.number_format = number_format
        if name is not None:
            sheet.cell(row=row, column=2, value=name)
        if note is not None:
            sheet.cell(row=row, column=3, value=note)
    book.active = 1
    for view in book.views:
        view.activeTab = 1
    decoy.sheet_view.tabSelected = False
    sheet.sheet_view.tabSelected = True
    book.save(path)


SAVE_FILTERS = (("xlsx", "Calc MS Excel 2007 XML"), ("xls", "MS Excel 97"), ("ods", "calc8"))


def soffice(args, cwd):
    subprocess.run(["soffice", "--headless", "--norestore", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL)


def save_through_uno(source, work):
    """Opens the source in a running LibreOffice, makes the second sheet
    active in its view (a plain headless conversion has no view and would
    save the first sheet as active) and saves it in each format."""
    import uno
    from com.sun.star.beans import PropertyValue

    def properties(**values):
        result = []
        for name, value in values.items():
            prop = PropertyValue()
            prop.Name, prop.Value = name, value
            result.append(prop)
        return tuple(result)

    pipe = "tervona_fixtures_%d" % os.getpid()
    office = subprocess.Popen(["soffice", "--headless", "--norestore", "--invisible",
                               "--accept=pipe,name=%s;urp;" % pipe], cwd=work,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
        for _ in range(120):
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                time.sleep(0.5)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0,
                                                properties(Hidden=True))
        document.calculateAll()
        document.getCurrentController().setActiveSheet(document.Sheets.getByIndex(1))
        for extension, filter_name in SAVE_FILTERS:
            target = os.path.join(FIXTURES, "cases." + extension)
            if extension == "ods":
                # A hidden document saves no view settings in ods, so the
                # active table would be lost: the ods keeps the cases sheet only.
                document.Sheets.removeByName("说明")
            document.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                                properties(FilterName=filter_name))
            if extension == "xls":
                protected = os.path.join(FIXTURES, "protected.xls")
                document.storeToURL(uno.systemPathToFileUrl(os.path.abspath(protected)),
                                    properties(FilterName=filter_name, Password="tervona"))
        document.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the office ends the connection while it quits
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.terminate()
            office.wait(timeout=30)


def export_shown(work):
    for extension, _ in SAVE_FILTERS:
        target = os.path.join(FIXTURES, "cases." + extension)
        csv_out = os.path.join(work, extension + "-csv")
        os.makedirs(csv_out)
        sheet = 1 if extension == "ods" else 2
        soffice(["--convert-to", CSV_FILTER % sheet, "--outdir", csv_out, target], work)
        # One sheet chosen: the file is named after the sheet as well.
        (exported,) = glob.glob(os.path.join(csv_out, "*.csv"))
        shutil.copyfile(exported, os.path.join(FIXTURES, "cases." + extension + ".shown.csv"))


def make_bomb(path):
    """A valid xlsx whose sheet inflates to 300 MB of blanks: the reader must
    refuse it by what it inflates, not by what the archive claims."""
    parts = zipfile.ZipFile(os.path.join(FIXTURES, "cases.xlsx"))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as bomb:
        for item in parts.infolist():
            if item.filename != "xl/worksheets/sheet2.xml":
                bomb.writestr(item.filename, parts.read(item.filename))
        with bomb.open("xl/worksheets/sheet2.xml", "w", force_zip64=True) as sheet:
            sheet.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">')
            block = b" " * (1 << 20)
            for _ in range(300):
                sheet.write(block)
            sheet.write(b"<sheetData/></worksheet>")


def main():
    os.makedirs(FIXTURES, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "source.xlsx")
        make_source(source)
        save_through_uno(source, work)
        export_shown(work)
    make_bomb(os.path.join(FIXTURES, "bomb.xlsx"))
    print("fixtures written to", os.path.normpath(FIXTURES))


if __name__ == "__main__":
    sys.exit(main())
