// Workbooks saved by a spreadsheet application, read by our reader, against
// the same application's CSV export of the same file with cells as shown.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "batch/workbook/csv_sheet.h"
#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/fixture_files.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kColumns = 3;

SheetCells shownCells(const std::string& workbook) {
    std::ifstream file(fixturePath(workbook + ".shown.csv"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parseCsv(text, kColumns);
}

std::uint32_t lastRowOf(const SheetCells& shown) {
    std::uint32_t row = 1;
    while (!shown.text(row, 1).empty() || !shown.text(row + 1, 1).empty()) ++row;
    return row;
}

struct SavedCase {
    const char* workbook;
    // Cells (row, column) whose displayed text the format cannot carry.
    std::set<std::pair<std::uint32_t, std::uint32_t>> notShown;
};

// Row 21 of the xls holds TRUE, which we show and the application, reading
// its own xls, shows as 1.
const SavedCase kSavedCases[] = {
    {"cases.xlsx", {}},
    {"cases.ods", {}},
    {"cases.xls", {{21, 1}}},
};

class SavedWorkbook : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedWorkbook, CellsReadAsTheApplicationShowsThem) {
    const SavedCase& c = GetParam();
    const SheetCells shown = shownCells(c.workbook);
    const SheetCells read = readActiveSheet(fixturePath(c.workbook));
    const std::uint32_t lastRow = lastRowOf(shown);
    ASSERT_GT(lastRow, 30u) << "the expected table is the active sheet, not the decoy";
    for (std::uint32_t row = 1; row <= lastRow + 1; ++row)
        for (std::uint32_t column = 1; column <= kColumns; ++column) {
            if (c.notShown.count({row, column})) continue;
            EXPECT_EQ(read.text(row, column), shown.text(row, column)) << "row " << row << ", column " << column;
        }
}

TEST_P(SavedWorkbook, ReadsTheActiveSheetNotTheFirst) {
    const SheetCells read = readActiveSheet(fixturePath(GetParam().workbook));
    EXPECT_EQ(read.text(1, 1), "ABC123");
}

INSTANTIATE_TEST_SUITE_P(Formats, SavedWorkbook, ::testing::ValuesIn(kSavedCases), [](const auto& info) {
    std::string name = info.param.workbook;
    return name.substr(name.find('.') + 1);
});

// The same workbook saved as xls, xlsx and ods gives the same displayed text
// in every cell, so a batch makes the same labels from any of them. Row 21's
// TRUE included: the xls holds it as a boolean cell (BOOLERR), which Excel
// shows as TRUE, as the other two formats give it.
TEST(SavedFormats, EveryCellGivesTheSameTextInEachFormat) {
    const SheetCells xlsx = readActiveSheet(fixturePath("cases.xlsx"));
    const std::uint32_t lastRow = lastRowOf(shownCells("cases.xlsx"));
    for (const char* other : {"cases.xls", "cases.ods"}) {
        const SheetCells read = readActiveSheet(fixturePath(other));
        for (std::uint32_t row = 1; row <= lastRow + 1; ++row)
            for (std::uint32_t column = 1; column <= kColumns; ++column)
                EXPECT_EQ(read.text(row, column), xlsx.text(row, column))
                    << other << " row " << row << ", column " << column;
    }
    EXPECT_EQ(readActiveSheet(fixturePath("cases.xls")).text(21, 1), "TRUE");
}

// The xls records are read by this program: numbers show through the number
// format of their cell style, and the value stays the General number.
TEST(SavedXls, NumbersShowThroughTheirFormatAndKeepTheirValue) {
    const SheetCells read = readActiveSheet(fixturePath("cases.xls"));
    EXPECT_EQ(read.text(2, 1), "1,234,567.89");
    EXPECT_EQ(read.value(2, 1), "1234567.891");
    EXPECT_EQ(read.text(4, 1), "2024-01-31");
    EXPECT_EQ(read.text(8, 1), "84");  // a formula's result
    EXPECT_EQ(read.value(8, 1), "84.4");
}

}  // namespace
}  // namespace tervona::batch::workbook
