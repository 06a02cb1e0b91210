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

SheetCells ShownCells(const std::string& workbook) {
    std::ifstream file(FixturePath(workbook + ".shown.csv"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseCsv(text, kColumns);
}

std::uint32_t LastRow(const SheetCells& shown) {
    std::uint32_t row = 1;
    while (!shown.Text(row, 1).empty() || !shown.Text(row + 1, 1).empty()) ++row;
    return row;
}

struct SavedCase {
    const char* workbook;
    // Cells (row, column) whose displayed text the format cannot carry.
    std::set<std::pair<std::uint32_t, std::uint32_t>> notShown;
};

// FreeXL gives values without their number formats, so these cells of the
// xls show their General value (dates as FreeXL writes them) instead. Row 21
// holds TRUE, which we show and the application, reading its own xls, shows as 1.
const SavedCase kSavedCases[] = {
    {"cases.xlsx", {}},
    {"cases.ods", {}},
    {"cases.xls", {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1},
                   {20, 1}, {21, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 1}, {30, 1}, {31, 1}, {32, 1}, {33, 1},
                   {34, 1}, {36, 1}, {37, 1}}},
};

class SavedWorkbook : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedWorkbook, CellsReadAsTheApplicationShowsThem) {
    const SavedCase& c = GetParam();
    const SheetCells shown = ShownCells(c.workbook);
    const SheetCells read = ReadActiveSheet(FixturePath(c.workbook));
    const std::uint32_t lastRow = LastRow(shown);
    ASSERT_GT(lastRow, 30u) << "the expected table is the active sheet, not the decoy";
    for (std::uint32_t row = 1; row <= lastRow + 1; ++row)
        for (std::uint32_t column = 1; column <= kColumns; ++column) {
            if (c.notShown.count({row, column})) continue;
            EXPECT_EQ(read.Text(row, column), shown.Text(row, column)) << "row " << row << ", column " << column;
        }
}

TEST_P(SavedWorkbook, ReadsTheActiveSheetNotTheFirst) {
    const SheetCells read = ReadActiveSheet(FixturePath(GetParam().workbook));
    EXPECT_EQ(read.Text(1, 1), "ABC123");
}

INSTANTIATE_TEST_SUITE_P(Formats, SavedWorkbook, ::testing::ValuesIn(kSavedCases), [](const auto& info) {
    std::string name = info.param.workbook;
    return name.substr(name.find('.') + 1);
});

TEST(SavedXls, FormattedNumberShowsItsGeneralValue) {
    const SheetCells read = ReadActiveSheet(FixturePath("cases.xls"));
    EXPECT_EQ(read.Text(2, 1), "1234567.891");  // "1,234,567.89" in the application
    EXPECT_EQ(read.Text(4, 1), "2024-01-31");   // dates come as FreeXL writes them
    EXPECT_EQ(read.Text(8, 1), "84.4");         // a formula's result, "84" in the application
}

}  // namespace
}  // namespace tervona::batch::workbook
