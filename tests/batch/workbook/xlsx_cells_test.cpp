// Cell kinds of the workbook format, in small packages written here.
#include <gtest/gtest.h>

#include <string>

#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/test_workbooks.h"

namespace tervona::batch::workbook {
namespace {

const std::string kPercentStyle =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/></numFmts>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/></cellXfs>";

// Styles wrapped in markup compatibility's alternate content: a Choice
// requiring an extension this reader does not know, with a Fallback of one
// style; or a Choice requiring only the styles' own namespace.
const std::string kAlternateContent =
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
// The Choice needs an extension the reader lacks, so only the Fallback's single xf may count. That
// leaves cellXfs as 0 General, 1 format 164 and 2 format 14, and the fallback case's s="2" then
// reads as a date.
const std::string kStylesInFallback =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/></numFmts>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><mc:AlternateContent " + kAlternateContent +
    "><mc:Choice Requires=\"x14ac\"><xf numFmtId=\"14\" x14ac:applyWidth=\"1\"/><xf numFmtId=\"14\"/></mc:Choice>"
    "<mc:Fallback><xf numFmtId=\"164\"/></mc:Fallback></mc:AlternateContent><xf numFmtId=\"14\"/></cellXfs>";
// Here each Choice requires only the main namespace (prefix m), so the Choice is taken and the
// Fallback's two xfs are dropped. The numFmts inside a Choice must be read too, or style 1's
// format 164 would have no code. The choice case's s="1" then shows 12.3%.
const std::string kStylesInChoice =
    "<mc:AlternateContent " + kAlternateContent + "><mc:Choice Requires=\"m\"><numFmts count=\"1\">"
    "<numFmt numFmtId=\"164\" formatCode=\"0.0%\"/></numFmts></mc:Choice></mc:AlternateContent>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><mc:AlternateContent " + kAlternateContent +
    "><mc:Choice Requires=\"m\"><xf numFmtId=\"164\"/></mc:Choice>"
    "<mc:Fallback><xf numFmtId=\"14\"/><xf numFmtId=\"14\"/></mc:Fallback></mc:AlternateContent><xf numFmtId=\"14\"/>"
    "</cellXfs>";

// One cell A1 in a one-sheet package. The three fragment fields go into xlsxParts, and empty means
// none of that part. value is what value(1,1) must return and text what text(1,1) must return.
struct CellCase {
    const char* name;
    std::string row;  // the XML of row 1
    std::string sharedStrings;
    std::string styles;
    std::string workbookPr;
    std::string value;
    std::string text;
};

// Worked numbers the cases pin down: ISO text in a t="d" cell turns into its serial (1990-01-01 is
// 32874, noon adds .5, 18:00 alone is 0.75). The 1900 leap day is counted, so 1900-02-28 is 59 and
// 1900-03-01 is 61. With date1904, serial 0 is 1904/1/1. Text that is no real date or time keeps
// its written form as both value and text. The ";;;" format empties the text but keeps the value.
const CellCase kCellCases[] = {
    {"SharedString", "<c r=\"A1\" t=\"s\"><v>1</v></c>", "<si><t>x</t></si><si><t>abc</t></si>", "", "", "abc", "abc"},
    {"RichTextRunsWithoutPhonetic", "<c r=\"A1\" t=\"s\"><v>0</v></c>",
     "<si><r><t>ab</t></r><r><rPr><b/></rPr><t>cd</t></r><rPh sb=\"0\" eb=\"1\"><t>PH</t></rPh></si>", "", "", "abcd", "abcd"},
    {"BlanksPreserved", "<c r=\"A1\" t=\"s\"><v>0</v></c>", "<si><t xml:space=\"preserve\">  </t></si>", "", "", "  ", "  "},
    {"EscapedCarriageReturn", "<c r=\"A1\" t=\"s\"><v>0</v></c>", "<si><t>a_x000D_\nb</t></si>", "", "", "a\r\nb", "a\r\nb"},
    {"LineBreakEntity", "<c r=\"A1\" t=\"s\"><v>0</v></c>", "<si><t>a&#10;b</t></si>", "", "", "a\nb", "a\nb"},
    {"InlineString", "<c r=\"A1\" t=\"inlineStr\"><is><t>inline</t></is></c>", "", "", "", "inline", "inline"},
    {"Number", "<c r=\"A1\"><v>1234.5</v></c>", "", "", "", "1234.5", "1234.5"},
    {"NumberWithCustomFormat", "<c r=\"A1\" s=\"1\"><v>0.1234</v></c>", "", kPercentStyle, "", "0.1234", "12.3%"},
    {"BuiltinDate", "<c r=\"A1\" s=\"2\"><v>45322</v></c>", "", kPercentStyle, "", "45322", "2024/1/31"},
    {"Date1904", "<c r=\"A1\" s=\"2\"><v>0</v></c>", "", kPercentStyle, "<workbookPr date1904=\"1\"/>", "0", "1904/1/1"},
    {"Boolean", "<c r=\"A1\" t=\"b\"><v>1</v></c>", "", "", "", "TRUE", "TRUE"},
    {"Error", "<c r=\"A1\" t=\"e\"><v>#N/A</v></c>", "", "", "", "#N/A", "#N/A"},
    {"FormulaString", "<c r=\"A1\" t=\"str\"><f>B1&amp;\"x\"</f><v>yx</v></c>", "", "", "", "yx", "yx"},
    {"FormulaNumber", "<c r=\"A1\" s=\"1\"><f>B1/2</f><v>0.5</v></c>", "", kPercentStyle, "", "0.5", "50.0%"},
    {"FormulaWithoutCachedValue", "<c r=\"A1\"><f>B1</f></c>", "", "", "", "", ""},
    {"FormulaEmptyString", "<c r=\"A1\" t=\"str\"><f>\"\"</f><v></v></c>", "", "", "", "", ""},
    {"CellWithoutAddress", "<c t=\"inlineStr\"><is><t>first</t></is></c>", "", "", "", "first", "first"},
    {"StyledBlank", "<c r=\"A1\" s=\"1\"/>", "", kPercentStyle, "", "", ""},
    {"StylesInAlternateContentFallback", "<c r=\"A1\" s=\"2\"><v>45322</v></c>", "", kStylesInFallback, "", "45322",
     "2024/1/31"},
    {"StylesInAlternateContentChoice", "<c r=\"A1\" s=\"1\"><v>0.1234</v></c>", "", kStylesInChoice, "", "0.1234",
     "12.3%"},
    // Dates stored as ISO 8601 text show as their serial does.
    {"IsoDateThroughItsFormat", "<c r=\"A1\" s=\"2\" t=\"d\"><v>1990-01-01T00:00:00</v></c>", "", kPercentStyle, "",
     "32874", "1990/1/1"},
    {"IsoDateTimeInGeneral", "<c r=\"A1\" t=\"d\"><v>2024-01-31T12:00:00.000Z</v></c>", "", "", "", "45322.5", "45322.5"},
    {"IsoDateWithoutTime", "<c r=\"A1\" s=\"2\" t=\"d\"><v>2024-01-31</v></c>", "", kPercentStyle, "", "45322",
     "2024/1/31"},
    {"IsoTimeAlone", "<c r=\"A1\" t=\"d\"><v>18:00:00</v></c>", "", "", "", "0.75", "0.75"},
    {"IsoDateBeforeTheLeapDay1900", "<c r=\"A1\" s=\"2\" t=\"d\"><v>1900-02-28</v></c>", "", kPercentStyle, "", "59",
     "1900/2/28"},
    {"IsoDateAfterTheLeapDay1900", "<c r=\"A1\" s=\"2\" t=\"d\"><v>1900-03-01</v></c>", "", kPercentStyle, "", "61",
     "1900/3/1"},
    {"IsoDate1904", "<c r=\"A1\" s=\"2\" t=\"d\"><v>1904-01-02T00:00:00</v></c>", "", kPercentStyle,
     "<workbookPr date1904=\"1\"/>", "1", "1904/1/2"},
    {"IsoDateTheCalendarLacksShownAsWritten", "<c r=\"A1\" s=\"2\" t=\"d\"><v>2023-02-29</v></c>", "", kPercentStyle, "",
     "2023-02-29", "2023-02-29"},
    {"IsoDateHourOutOfRangeShownAsWritten", "<c r=\"A1\" t=\"d\"><v>2024-01-31T24:00:00</v></c>", "", "", "",
     "2024-01-31T24:00:00", "2024-01-31T24:00:00"},
    {"DateCellOfOtherTextShownAsWritten", "<c r=\"A1\" t=\"d\"><v>soon</v></c>", "", "", "", "soon", "soon"},
    {"HiddenByFormatStillCounts", "<c r=\"A1\" s=\"1\"><v>5</v></c>", "",
     "<numFmts><numFmt numFmtId=\"164\" formatCode=\";;;\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>",
     "", "5", ""},
};

class XlsxCell : public ::testing::TestWithParam<CellCase> {};

// Rows and columns are 1-based, so (1, 1) is A1.
TEST_P(XlsxCell, ReadsValueAndDisplayedText) {
    const CellCase& c = GetParam();
    ScratchFolder folder;
    // Each case gives only the cell markup; it is wrapped here in row 1 of the sheet.
    writeZip(folder / "book.xlsx", xlsxParts("<row r=\"1\">" + c.row + "</row>", c.sharedStrings, c.styles, c.workbookPr));
    const SheetCells cells = readActiveSheet(folder / "book.xlsx");
    EXPECT_EQ(cells.value(1, 1), c.value);
    EXPECT_EQ(cells.text(1, 1), c.text);
}

// Test names come from CellCase::name, so every name must be unique and a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Kinds, XlsxCell, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 1048576 is the format's last row. Rows with no cells must add nothing, so count() stays at the
// two real cells.
TEST(XlsxSheet, MillionEmptyRowsCostNothing) {
    std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><t>b</t></is></c></row>";
    for (int row = 2; row <= 1048576; ++row) rows += "<row r=\"" + std::to_string(row) + "\"/>";
    ScratchFolder folder;
    writeZip(folder / "book.xlsx", xlsxParts(rows));
    const SheetCells cells = readActiveSheet(folder / "book.xlsx");
    EXPECT_EQ(cells.count(), 2u);
    EXPECT_EQ(cells.text(1, 2), "b");
}

// One 100,000-character text goes through the shared strings and another through an inline string.
// The second is made of a three-byte UTF-8 character, 300,000 bytes in all, so both paths must
// keep text of that size whole.
TEST(XlsxSheet, HundredThousandCharacterCellsReadWhole) {
    const std::string longText(100000, 'x');
    const std::string chinese = [] { std::string t; for (int i = 0; i < 100000; ++i) t += "码"; return t; }();
    ScratchFolder folder;
    writeZip(folder / "book.xlsx",
             xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>" + chinese +
                           "</t></is></c></row>",
                       "<si><t>" + longText + "</t></si>"));
    const SheetCells cells = readActiveSheet(folder / "book.xlsx");
    EXPECT_EQ(cells.text(1, 1), longText);
    EXPECT_EQ(cells.text(1, 2), chinese);
}

// With default options only C1 is kept (count 1), so the default column limit takes in column 3
// but not column 4. Raising options.columns to 4 brings D1 in.
TEST(XlsxSheet, ColumnsBeyondTheLimitAreSkipped) {
    ScratchFolder folder;
    writeZip(folder / "book.xlsx", xlsxParts("<row r=\"1\"><c r=\"C1\"><v>3</v></c><c r=\"D1\"><v>4</v></c></row>"));
    ReadOptions options;
    EXPECT_EQ(readActiveSheet(folder / "book.xlsx", options).count(), 1u);
    options.columns = 4;
    EXPECT_EQ(readActiveSheet(folder / "book.xlsx", options).text(1, 4), "4");
}

// 120,000 rows of two cells each give the 240,000 cells that count() must report.
TEST(XlsxSheet, RowsSplitIntoSlicesKeepEveryCell) {
    // More than one parsing slice of a few megabytes.
    std::string rows;
    const int count = 120000;
    for (int row = 1; row <= count; ++row)
        rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" + std::to_string(row) +
                "</v></c><c r=\"B" + std::to_string(row) + "\" t=\"inlineStr\"><is><t>name " + std::to_string(row) +
                "</t></is></c></row>";
    ScratchFolder folder;
    writeZip(folder / "book.xlsx", xlsxParts(rows));
    const SheetCells cells = readActiveSheet(folder / "book.xlsx");
    ASSERT_EQ(cells.count(), std::size_t(2 * count));
    // A step of 997 samples rows spread over every slice; the last row's B cell is checked
    // separately.
    for (int row = 1; row <= count; row += 997) EXPECT_EQ(cells.text(std::uint32_t(row), 1), std::to_string(row));
    EXPECT_EQ(cells.text(count, 2), "name " + std::to_string(count));
}

}  // namespace
}  // namespace tervona::batch::workbook
