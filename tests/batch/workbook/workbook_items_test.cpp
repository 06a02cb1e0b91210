// Batch rows from a sheet: how many, and what each row gives.
#include "batch/workbook/workbook_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/fixture_files.h"

namespace tervona::batch::workbook {
namespace {

// Column 1 filled in rows 1..firstRows, column 2 in rows 1..secondRows,
// except the rows listed as gaps in column 2.
SheetCells columns(std::uint32_t firstRows, std::uint32_t secondRows, std::vector<std::uint32_t> gaps = {}) {
    // Each filled cell gets its row number as both value and displayed text. The loop runs to the
    // longer column so that both columns get all their rows.
    SheetCells cells;
    for (std::uint32_t row = 1; row <= std::max(firstRows, secondRows); ++row) {
        const std::string number = std::to_string(row);
        if (row <= firstRows) cells.add(row, 1, {number, number});
        // A gap empties only column 2; column 1 stays filled in that row.
        const bool gap = std::find(gaps.begin(), gaps.end(), row) != gaps.end();
        if (row <= secondRows && !gap) cells.add(row, 2, {number, number});
    }
    // Sealed once every cell is in, before anything reads the cells.
    cells.seal();
    return cells;
}

struct CountCase {
    const char* name;
    std::uint32_t firstRows, secondRows;
    std::vector<std::uint32_t> gaps;
    std::size_t items;
};

// The count runs down from row 1 while both columns 1 and 2 have a cell. 10 and 8 give 8. A gap at
// row 3 stops it after rows 1 and 2. A gap at row 1 gives 0, even though every later row is
// filled.
const CountCase kCountCases[] = {
    {"TenAndEightGiveEight", 10, 8, {}, 8},
    {"EightAndTenGiveEight", 8, 10, {}, 8},
    {"GapInColumnTwoAtRowThree", 10, 10, {3}, 2},
    {"EmptyFirstRow", 10, 10, {1}, 0},
    {"NothingAtAll", 0, 0, {}, 0},
    {"Equal", 5, 5, {}, 5},
};

class ItemCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ItemCount, IsTheShorterRunOfColumnsOneAndTwo) {
    const CountCase& c = GetParam();
    const SheetCells cells = columns(c.firstRows, c.secondRows, c.gaps);
    EXPECT_EQ(countWorkbookItems(cells), c.items);
    // countWorkbookItems and workbookItems must agree on the number of rows.
    EXPECT_EQ(workbookItems(cells).size(), c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemCount, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemCount, CountsValuesNotDisplayedTexts) {
    SheetCells cells;
    cells.add(1, 1, {"5", ""});  // a number hidden by its format (;;;)
    cells.add(1, 2, {"n", "n"});
    cells.seal();
    EXPECT_EQ(countWorkbookItems(cells), 1u);
}

struct ContentCase {
    const char* name;
    std::string cell;
    std::string content;
};

// Blanks and control characters (tab, 0x01, DEL, CR, LF) are removed from both ends only. Inside
// the text, a lone LF or CR becomes CR LF, while CR LF stays one line break rather than two.
const ContentCase kContentCases[] = {
    {"Plain", "abc", "abc"},
    {"BlanksAround", "  abc  ", "abc"},
    {"ControlCharactersAround", "\t\x01 abc \x7F\r\n", "abc"},
    {"InnerBlanksKept", "a  b", "a  b"},
    {"LineFeedBecomesCrLf", "line1\nline2", "line1\r\nline2"},
    {"CrLfStays", "line1\r\nline2", "line1\r\nline2"},
    {"LoneCarriageReturn", "line1\rline2", "line1\r\nline2"},
    {"EmptyLineInside", "a\n\nb", "a\r\n\r\nb"},
    {"OnlyBlanks", "   ", ""},
    {"Chinese", " 中文 ", "中文"},
};

class ItemContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ItemContent, IsTrimmedWithLinesJoinedByCrLf) {
    EXPECT_EQ(contentOfCell(GetParam().cell), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Cells are added as {value, displayed text}. The name and the note come back untrimmed, unlike
// the content.
TEST(ItemFields, NameIsRawAndNoteFromColumnThree) {
    SheetCells cells;
    cells.add(1, 1, {"1234.5", "1,234.50"});
    cells.add(1, 2, {" a/b:c ", " a/b:c "});
    cells.add(1, 3, {" note ", " note "});
    cells.add(2, 1, {"x", "x"});
    cells.add(2, 2, {"y", "y"});
    cells.seal();
    const std::vector<WorkbookItem> items = workbookItems(cells);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].content, "1,234.50");  // the displayed text, not the value
    EXPECT_EQ(items[0].pictureName, " a/b:c ");
    EXPECT_EQ(items[0].note, " note ");
    EXPECT_EQ(items[1].note, "");  // empty cell: empty note
}

// The rows of the saved cases workbook as a batch takes them.
TEST(ItemFields, SavedWorkbookGivesItsRows) {
    // Item k − 1 is row k of the sheet, so items[1] is row 2, the number shown with separators.
    // Row 10's content loses its blanks while its note keeps them, and the name in row 14 keeps
    // its slashes and colon.
    const std::vector<WorkbookItem> items = workbookItems(readActiveSheet(fixturePath("cases.xlsx")));
    ASSERT_EQ(items.size(), 37u);  // column 2 ends two rows before column 1
    EXPECT_EQ(items[1].content, "1,234,567.89");
    EXPECT_EQ(items[8].content, "line1\r\nline2\r\nline3");
    EXPECT_EQ(items[9].content, "blanks around");
    EXPECT_EQ(items[9].note, "  kept in note  ");
    EXPECT_EQ(items[10].pictureName, "中文名");
    EXPECT_EQ(items[11].pictureName, "dup");
    EXPECT_EQ(items[12].pictureName, "dup");
    EXPECT_EQ(items[13].pictureName, "a/b:c");
    EXPECT_EQ(items[1].note, "");
}

}  // namespace
}  // namespace tervona::batch::workbook
