// Small workbooks that ask for much: elements nested thousands deep (which
// would exhaust the stack of a walker descending into them) and repeat counts
// that would expand a few hundred bytes into gigabytes. Each is refused with
// a reason before the harm; nesting as deep as real files use is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/test_workbooks.h"

namespace tervona::batch::workbook {
namespace {

// Wraps inner in depth copies of open and close. With open and inner empty it just repeats close
// depth times, which ManySpaceElements uses to lay 100 space elements side by side.
std::string nested(const std::string& open, const std::string& close, std::size_t depth, const std::string& inner) {
    std::string text;
    // Reserving the exact length keeps a 100000-level build to one allocation.
    text.reserve((open.size() + close.size()) * depth + inner.size());
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// A minimal spreadsheet package whose only table is named t and holds the given rows; the settings
// test points ActiveTable at that name.
ZipEntries ods(const std::string& table) {
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml",
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
             "<table:table table:name=\"t\">" + table +
             "</table:table></office:spreadsheet></office:body></office:document-content>"}};
}

// One row with one string cell whose paragraph is the given markup, so the markup's text lands in
// A1.
std::string odsCell(const std::string& paragraph) {
    return "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + paragraph +
           "</text:p></table:table-cell></table:table-row>";
}

// The workbook's name and parts for text "x" in A1 nested `depth` deep.
using NestedBook = std::function<std::pair<const char*, ZipEntries>(std::size_t depth)>;

// make builds the same one-cell book at any depth, so one factory serves both the readable test
// and the refused test.
struct NestingCase {
    const char* name;
    NestedBook make;
};

// Each case nests a different part the reader must walk: runs of an inline string, runs of shared
// string 0, the cell format behind alternate-content wrappers, text spans in a paragraph, and row
// groups around the row itself.
const NestingCase kNestingCases[] = {
    {"InlineStringRuns",
     [](std::size_t depth) {
         return std::pair{"book.xlsx", xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" +
                                                 nested("<r>", "</r>", depth, "<t>x</t>") + "</is></c></row>")};
     }},
    {"SharedStringRuns",
     [](std::size_t depth) {
         // The cell refers to shared string 0, the single si passed as the second argument, whose
         // text sits under depth runs.
         return std::pair{"book.xlsx", xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                                                 "<si>" + nested("<r>", "</r>", depth, "<t>x</t>") + "</si>")};
     }},
    {"StylesInAlternateContent",
     [](std::size_t depth) {
         // Style index 1 is the second xf, which exists only inside the nested fallback, so
         // finding the cell's format means walking the full depth.
         const std::string styles =
             "<cellXfs xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><xf numFmtId=\"0\"/>" +
             nested("<mc:AlternateContent><mc:Fallback>", "</mc:Fallback></mc:AlternateContent>", depth,
                    "<xf numFmtId=\"49\"/>") + "</cellXfs>";
         return std::pair{"book.xlsx",
                          xlsxParts("<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>x</t></is></c></row>", "",
                                    styles)};
     }},
    {"OdsTextSpans",
     [](std::size_t depth) {
         return std::pair{"book.ods", ods(odsCell(nested("<text:span>", "</text:span>", depth, "x")))};
     }},
    {"OdsRowGroups",
     [](std::size_t depth) {
         return std::pair{"book.ods", ods(nested("<table:table-row-group>", "</table:table-row-group>", depth, odsCell("x")))};
     }},
};

class DeepNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(DeepNesting, AsDeepAsRealFilesIsRead) {
    ScratchFolder folder;
    // Twenty levels stands for nesting that real files use; every part must still give x in A1.
    const auto [name, parts] = GetParam().make(20);
    writeZip(folder / name, parts);
    EXPECT_EQ(readActiveSheet(folder / name).text(1, 1), "x");
}

TEST_P(DeepNesting, AHundredThousandLevelsAreRefusedAsDamaged) {
    ScratchFolder folder;
    // At 100000 levels the reader must stop with the damaged reason instead of running out of
    // stack.
    const auto [name, parts] = GetParam().make(100000);
    writeZip(folder / name, parts);
    try {
        const SheetCells cells = readActiveSheet(folder / name);
        // Reached only if no error was thrown.
        ADD_FAILURE() << "read " << cells.count() << " cells";
    } catch (const WorkbookError& error) {
        // Exact equality, so the message must be precisely the damaged reason for over-deep
        // nesting.
        EXPECT_EQ(std::string(error.what()), reason::damaged("XML 元素嵌套过深"));
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, DeepNesting, ::testing::ValuesIn(kNestingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parser itself builds the tree without recursion, and the search for the
// active table walks it without recursion either: deep settings still open.
TEST(DeepNesting, SettingsNestedAHundredThousandDeepAreSearched) {
    // The content is shallow and only settings.xml is deep, so the limit that refuses deep content
    // must not stop the search of the settings.
    ZipEntries parts = ods("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>x</text:p>"
                           "</table:table-cell></table:table-row>");
    parts.push_back({"settings.xml",
                     "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\">" +
                         nested("<config:config-item-set>", "</config:config-item-set>", 100000,
                                "<config:config-item config:name=\"ActiveTable\">t</config:config-item>") +
                         "</office:document-settings>"});
    ScratchFolder folder;
    writeZip(folder / "book.ods", parts);
    // Reading x shows that the deep settings neither threw nor stopped the read; ActiveTable names
    // t, the only table.
    EXPECT_EQ(readActiveSheet(folder / "book.ods").text(1, 1), "x");
}

// table is the raw table markup that ods places inside the package.
struct ExpansionCase {
    const char* name;
    std::string table;
};

// Each a few hundred bytes; each would make gigabytes if expanded.
const ExpansionCase kExpansionCases[] = {
    {"BillionSpaces", odsCell("<text:s text:c=\"1000000000\"/>")},
    {"ManySpaceElements", odsCell(nested("", "<text:s text:c=\"4000000\"/>", 100, ""))},
    {"LongTextRepeatedAcrossRows",
     "<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell office:value-type=\"string\"><text:p>" +
         std::string(300, 'x') + "</text:p></table:table-cell></table:table-row>"},
    {"LongTextRepeatedAcrossColumnsAndRows",
     "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell table:number-columns-repeated=\"4000000000\" "
     "office:value-type=\"string\"><text:p>" + std::string(100, 'x') + "</text:p></table:table-cell></table:table-row>"},
};

class OdsExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(OdsExpansion, IsRefusedAsTooLargeBeforeItIsMade) {
    ScratchFolder folder;
    // Worked sizes: ManySpaceElements asks for 100 × 4,000,000 = 400,000,000 spaces in one cell,
    // and the last case multiplies 100 characters by 4,000,000,000 columns and 1,000,000 rows.
    writeZip(folder / "book.ods", ods(GetParam().table));
    try {
        const SheetCells cells = readActiveSheet(folder / "book.ods");
        ADD_FAILURE() << "read " << cells.count() << " cells";
    } catch (const WorkbookError& error) {
        // The test checks only that exactly kTooLarge is thrown.
        EXPECT_EQ(std::string(error.what()), reason::kTooLarge);
    }
}

INSTANTIATE_TEST_SUITE_P(Repeats, OdsExpansion, ::testing::ValuesIn(kExpansionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Limits are not a blanket refusal of repeats: 1000 rows × 2 columns make 2000 cells, each a, then
// 1000 spaces, then b.
TEST(OdsExpansion, RepeatsWithinTheLimitAreMade) {
    ScratchFolder folder;
    writeZip(folder / "book.ods",
             ods("<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell table:number-columns-repeated=\"2\" "
                 "office:value-type=\"string\"><text:p>a<text:s text:c=\"1000\"/>b</text:p></table:table-cell></table:table-row>"));
    const SheetCells cells = readActiveSheet(folder / "book.ods");
    EXPECT_EQ(cells.count(), 2000u);
    // Row 1000, column 2 is the last expanded cell, and its text is 1002 characters long.
    EXPECT_EQ(cells.text(1000, 2), "a" + std::string(1000, ' ') + "b");
}

}  // namespace
}  // namespace tervona::batch::workbook
