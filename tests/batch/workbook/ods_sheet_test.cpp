// OpenDocument spreadsheets written here: the table the view names, repeats,
// paragraph text and the stored displayed text.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/test_workbooks.h"

namespace tervona::batch::workbook {
namespace {

// Fixed prefix of content.xml, declaring the office, table and text namespaces the tables use;
// kContentTail closes what it opens.
const std::string kContentHead =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>";
const std::string kContentTail = "</office:spreadsheet></office:body></office:document-content>";

// Builds settings.xml with activeTable as the ActiveTable item inside the view settings.
std::string settings(const std::string& activeTable) {
    return "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
           "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed config:name=\"Views\">"
           "<config:config-item-map-entry><config:config-item config:name=\"ActiveTable\" config:type=\"string\">" +
           activeTable + "</config:config-item></config:config-item-map-entry></config:config-item-map-indexed>"
           "</config:config-item-set></office:settings></office:document-settings>";
}

// The content above plus a settings.xml only when settings are given. Without settings the first
// table is the one expected to open.
ZipEntries ods(const std::string& tables, const std::string& settings = {}) {
    ZipEntries entries = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                          {"content.xml", kContentHead + tables + kContentTail}};
    if (!settings.empty()) entries.push_back({"settings.xml", settings});
    return entries;
}

// Two one-cell tables whose cells hold different words, so a test can tell which table opened.
const std::string kTwoTables =
    "<table:table table:name=\"一\"><table:table-row><table:table-cell office:value-type=\"string\"><text:p>first</text:p>"
    "</table:table-cell></table:table-row></table:table>"
    "<table:table table:name=\"二\"><table:table-row><table:table-cell office:value-type=\"string\"><text:p>second</text:p>"
    "</table:table-cell></table:table-row></table:table>";

TEST(OdsSheet, OpensAtTheTableTheViewNames) {
    ScratchFolder folder;
    // With ActiveTable naming the second table its cell is read; the book without settings falls
    // back to the first table.
    writeZip(folder / "book.ods", ods(kTwoTables, settings("二")));
    EXPECT_EQ(readActiveSheet(folder / "book.ods").text(1, 1), "second");
    writeZip(folder / "plain.ods", ods(kTwoTables));
    EXPECT_EQ(readActiveSheet(folder / "plain.ods").text(1, 1), "first");
}

TEST(OdsSheet, ShowsStoredTextAndCountsStoredValue) {
    const std::string table =
        "<table:table table:name=\"t\"><table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1234.5\"><text:p>1,234.50</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b</text:p><text:p>c<text:line-break/>d</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p><text:span>span</text:span><text:tab/>x</text:p></table:table-cell>"
        "</table:table-row></table:table>";
    ScratchFolder folder;
    writeZip(folder / "book.ods", ods(table));
    const SheetCells cells = readActiveSheet(folder / "book.ods");
    // value gives the stored office:value while text gives the paragraph as saved, so the two
    // differ for a formatted number.
    EXPECT_EQ(cells.value(1, 1), "1234.5");
    EXPECT_EQ(cells.text(1, 1), "1,234.50");
    // text:s with c=3 gives three spaces, the second paragraph follows a newline, and the
    // line-break element adds another newline.
    EXPECT_EQ(cells.text(1, 2), "a   b\nc\nd");
    // A span adds no text of its own, and a tab element becomes a tab.
    EXPECT_EQ(cells.text(1, 3), "span\tx");
}

struct ParagraphCase {
    const char* name;
    std::string paragraphs;  // the XML inside the cell
    std::string shown;
};

// Blanks, tabs and line ends in the character data collapse into one space
// and go at a paragraph's start and end; spaces, tabs and line breaks
// written as elements stay.
const ParagraphCase kParagraphCases[] = {
    {"BlankBetweenSpans", "<text:p><text:span>Rich</text:span> <text:span>text</text:span></text:p>", "Rich text"},
    {"SpanOfABlankAlone", "<text:p><text:span>a</text:span><text:span> </text:span><text:span>b</text:span></text:p>",
     "a b"},
    {"IndentedXml", "<text:p>\n    first\n    second  \n</text:p>", "first second"},
    {"BlanksAtTheEndsGo", "<text:p> <text:span> a </text:span> </text:p><text:p>\tb\t</text:p>", "a\nb"},
    {"SpaceElementAfterABlank", "<text:p>a <text:s/>b</text:p>", "a  b"},
    {"BlankAfterSpaceElements", "<text:p>a<text:s text:c=\"2\"/> b</text:p>", "a   b"},
    {"TabElementAfterATab", "<text:p>a\t<text:tab/>b</text:p>", "a \tb"},
    {"SpacesElementAtTheStart", "<text:p><text:s text:c=\"2\"/>a</text:p>", "  a"},
    {"LineBreakElement", "<text:p>a<text:line-break/>b</text:p>", "a\nb"},
};

// In TabElementAfterATab the literal tab collapses to a space while the tab element stays, giving
// a, space, tab, b. In BlankAfterSpaceElements the blank after two element spaces is kept, giving
// three spaces.
class OdsParagraph : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(OdsParagraph, ShowsItsTextAsASpreadsheetDoes) {
    // The cell sits inside indented XML, so whitespace between the row and cell elements must not
    // leak into the text.
    const std::string table = "<table:table table:name=\"t\">\n  <table:table-row>\n    "
                              "<table:table-cell office:value-type=\"string\">" + GetParam().paragraphs +
                              "</table:table-cell>\n  </table:table-row>\n</table:table>";
    ScratchFolder folder;
    writeZip(folder / "book.ods", ods(table));
    EXPECT_EQ(readActiveSheet(folder / "book.ods").text(1, 1), GetParam().shown);
    // The same table a slice of rows at a time.
    const std::unique_ptr<SheetSlices> slices = openActiveSheet(folder / "book.ods");
    const std::optional<SheetCells> slice = slices->next();
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->text(1, 1), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, OdsParagraph, ::testing::ValuesIn(kParagraphCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OdsSheet, RepeatedRowsAndColumnsAreCountedNotExpandedWhenEmpty) {
    const std::string table =
        "<table:table table:name=\"t\">"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"2\" "
        "office:value-type=\"string\"><text:p>r</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
        "<table:table-row><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>late</text:p></table:table-cell></table:table-row>"
        "</table:table>";
    ScratchFolder folder;
    writeZip(folder / "book.ods", ods(table));
    const SheetCells cells = readActiveSheet(folder / "book.ods");
    // Two rows × 2 columns give four copies of r, and late makes 5. The 1048000 × 1024 empty cells
    // are not counted.
    EXPECT_EQ(cells.count(), 5u);
    EXPECT_EQ(cells.text(2, 2), "r");
    // 2 + 1048000 + 1 = 1048003, since the empty repeated rows still advance the row number.
    EXPECT_EQ(cells.text(1048003, 2), "late");
}

TEST(OdsSheet, EncryptedPackageIsPasswordProtected) {
    ScratchFolder folder;
    ZipEntries entries = ods(kTwoTables);
    // The manifest's encryption-data element marks the package as encrypted even though its
    // content is readable.
    entries.push_back({"META-INF/manifest.xml", "<manifest:manifest><manifest:file-entry><manifest:encryption-data/>"
                                                "</manifest:file-entry></manifest:manifest>"});
    writeZip(folder / "secret.ods", entries);
    try {
        readActiveSheet(folder / "secret.ods");
        // Any return here means the encryption mark was ignored.
        ADD_FAILURE() << "an encrypted package was read";
    } catch (const WorkbookError& error) {
        // The message must equal the password-protected reason exactly.
        EXPECT_STREQ(error.what(), reason::kPasswordProtected);
    }
}

}  // namespace
}  // namespace tervona::batch::workbook
