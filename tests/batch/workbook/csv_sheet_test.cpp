/*
 * Tests the CSV path of the workbook reader. parseCsv splits text into cells and keeps at most
 * three columns. decodeText turns raw bytes into UTF-8, and readActiveSheet sends a file whose
 * extension is CSV, in any letter case, to the CSV reader. Each parameterised suite pairs an input
 * with the exact cells, message or text it must yield, and names each instance after its case. An
 * unclosed quote or undecodable input must end in a WorkbookError rather than a partial result.
 */
#include "batch/workbook/csv_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/test_workbooks.h"

namespace tervona::batch::workbook {
namespace {

// One expected cell, addressed by 1-based row and column, just as SheetCells::text takes them.
struct Field {
    std::uint32_t row, column;
    std::string text;
};

// One CSV input. fields lists only the cells worth checking, while count is how many cells the
// parse must keep, so dropped empty fields show up only there.
struct CsvCase {
    const char* name;
    std::string text;
    std::vector<Field> fields;
    std::size_t count;
};

// Counts follow the kept fields. In EmptyFieldsSkipped only a, c and x remain, giving 3, yet the
// all-empty second line still advances the row, so x sits in row 3. In LineBreakInsideQuotes the
// quoted CRLF stays in the first field and next starts row 2, giving 4.
const CsvCase kCsvCases[] = {
    {"Plain", "a,b,c\r\nd,e,f\r\n", {{1, 1, "a"}, {1, 3, "c"}, {2, 2, "e"}}, 6},
    {"LineFeedsOnly", "a,b\nc,d", {{2, 1, "c"}, {2, 2, "d"}}, 4},
    {"CarriageReturnsOnly", "a\rb", {{2, 1, "b"}}, 2},
    {"QuotedComma", "\"a,b\",c", {{1, 1, "a,b"}, {1, 2, "c"}}, 2},
    {"DoubledQuote", "\"say \"\"hi\"\"\",x", {{1, 1, "say \"hi\""}}, 2},
    {"LineBreakInsideQuotes", "\"line1\r\nline2\",n\r\nnext,m", {{1, 1, "line1\r\nline2"}, {2, 1, "next"}}, 4},
    {"EmptyFieldsSkipped", "a,,c\r\n,,\r\nx", {{1, 3, "c"}, {3, 1, "x"}}, 3},
    {"BlanksKept", " a , b ", {{1, 1, " a "}, {1, 2, " b "}}, 2},
    {"ColumnsBeyondThreeSkipped", "1,2,3,4,5", {{1, 3, "3"}}, 3},
};

class CsvText : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvText, SplitsFieldsAsRfc4180) {
    const CsvCase& c = GetParam();
    // The 3 caps the columns read, which is why ColumnsBeyondThreeSkipped keeps only 1, 2 and 3
    // and counts 3.
    const SheetCells cells = parseCsv(c.text, 3);
    EXPECT_EQ(cells.count(), c.count);
    // Only the listed cells are compared, so a case need not spell out every cell.
    for (const Field& field : c.fields) EXPECT_EQ(cells.text(field.row, field.column), field.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvText, ::testing::ValuesIn(kCsvCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A quote that never closes would swallow the rest of the file into one
// field (two rows becoming one item): refused, naming the line it opens on.
struct UnclosedCase {
    const char* name;
    std::string text;
    // The line label the message must contain, directly followed by the fixed phrase matched
    // below.
    const char* line;
};

const UnclosedCase kUnclosedCases[] = {
    {"OnTheFirstLine", "\"abc,def", "第 1 行"},
    {"SwallowingTheNextRow", "a,1\r\n\"b,2\r\nc,3\r\n", "第 2 行"},
    {"AfterAQuotedLineBreak", "\"x\ny\",1\nz,2\rq,\"open\n", "第 4 行"},
};

class CsvUnclosedQuote : public ::testing::TestWithParam<UnclosedCase> {};

TEST_P(CsvUnclosedQuote, IsRefusedNamingTheLineWhereItOpens) {
    try {
        const SheetCells cells = parseCsv(GetParam().text, 3);
        // Reached only if nothing was thrown; the count shows what the unclosed quote let through.
        ADD_FAILURE() << "read " << cells.count() << " cells";
    } catch (const WorkbookError& error) {
        // A substring match, so the message may carry more text around the line label and phrase.
        EXPECT_NE(std::string(error.what()).find(std::string(GetParam().line) + "的引号没有结束引号"), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvUnclosedQuote, ::testing::ValuesIn(kUnclosedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string text;
};

// The mark is stripped, and UTF-16 in either byte order comes out as UTF-8, so the two UTF-16
// cases give the same bytes from swapped input units. Text without a mark is kept when it is valid
// UTF-8 and otherwise goes through the named code page. A lone trailing UTF-16 byte and a
// non-UTF-8 byte after a UTF-8 mark both turn into the same three-byte sequence.
const DecodeCase kDecodeCases[] = {
    {"Utf8Mark", "\xEF\xBB\xBF\xE4\xB8\xAD,a", "\xE4\xB8\xAD,a"},
    {"Utf16LittleEndianMark", std::string("\xFF\xFE\x2D\x4E,\0", 6), "\xE4\xB8\xAD,"},
    {"Utf16BigEndianMark", std::string("\xFE\xFF\x4E\x2D\0,", 6), "\xE4\xB8\xAD,"},
    {"ValidUtf8WithoutMark", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"LegacyCodePage", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文 in GBK
    {"Ascii", "abc", "abc"},
    // Half a UTF-16 unit at the end is a byte that does not decode, as in the text sources.
    {"Utf16OddLastByte", std::string("\xFF\xFE" "A\0B", 5), "A\xEF\xBF\xBD"},
    {"Utf8MarkWithAByteThatIsNotUtf8", "\xEF\xBB\xBF" "a\xFF", "a\xEF\xBF\xBD"},
};

class CsvDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CsvDecoding, FollowsMarkThenUtf8ThenLegacyCodePage) {
    // GBK is the legacy code page, used only when neither a mark nor valid UTF-8 settles the
    // encoding.
    EXPECT_EQ(decodeText(GetParam().bytes, "GBK"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvDecoding, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Forms that are not UTF-8 (an overlong "/", a surrogate) go to the legacy
// code page, as they do for the text sources; here an unknown one says so.
TEST(CsvDecoding, OnlyWellFormedUtf8NeedsNoCodePage) {
    // Valid UTF-8 returns before any code page is looked up, so the unknown name does no harm
    // here.
    EXPECT_EQ(decodeText("\xE4\xB8\xAD", "NO-SUCH"), "\xE4\xB8\xAD");
    // Malformed forms reach the code page lookup, and the unknown name makes both throw.
    EXPECT_THROW(decodeText("\xE0\x80\xAF", "NO-SUCH"), WorkbookError);
    EXPECT_THROW(decodeText("\xED\xA0\x80", "NO-SUCH"), WorkbookError);
}

TEST(CsvFile, ReadsThroughTheWorkbookReader) {
    ScratchFolder folder;
    // The upper-case extension must still reach the CSV reader. The first field is legacy-encoded,
    // and the quoted slash and comma must stay inside their fields.
    writeFile(folder / "items.CSV", "\xD6\xD0\xCE\xC4,\"a/b\",\"1,234\"\r\n");
    const SheetCells cells = readActiveSheet(folder / "items.CSV");
    // Passing requires the reader's own legacy code page to decode these bytes as GBK does above.
    EXPECT_EQ(cells.text(1, 1), "中文");
    EXPECT_EQ(cells.text(1, 2), "a/b");
    EXPECT_EQ(cells.text(1, 3), "1,234");
}

}  // namespace
}  // namespace tervona::batch::workbook
