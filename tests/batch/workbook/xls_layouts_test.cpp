// Excel 97-2003 workbooks laid out as other writers lay them out, built
// record by record in memory: charts embedded in a sheet, stream names in
// other cases, a number format that cannot be read, a formula under the
// id of older versions, and a workbook that opens at a chart sheet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_reader.h"
#include "batch/workbook/xls_records.h"
#include "tests/batch/workbook/test_workbooks.h"
#include "tests/batch/workbook/xls_test_streams.h"

namespace tervona::batch::workbook {
namespace {

const std::string kChartBof = record(0x0809, bytes16(0x0600) + bytes16(0x0020) + std::string(12, '\0'));

// A chart's substream: its series' values are NUMBER records whose rows and
// columns number the series and points, not cells.
std::string chart(const std::string& records) { return kChartBof + records + kEof; }

std::string label(unsigned row, unsigned column, const std::string& text) {
    return record(0x0204, cell(row, column, 0) + latin1String(text));
}

std::string number(unsigned row, unsigned column, double value) {
    return record(0x0203, cell(row, column, 0) + doubleBytes(value));
}

// A1 and A2 are the sheet's; B1 and B5 would be the chart's. The chart holds
// a substream of its own before more of its data, and the sheet's records
// go on after the chart's end.
const std::string kSheetWithChart = workbook(
    "", label(0, 0, "first") +
            chart(number(0, 0, 1) + number(0, 1, 2) + chart(number(1, 0, 3)) + number(4, 1, 4) + label(1, 1, "x")) +
            label(1, 0, "after"));

void expectOnlyTheSheetsCells(const SheetCells& cells, const std::string& what) {
    EXPECT_EQ(cells.count(), 2u) << what;
    EXPECT_EQ(cells.text(1, 1), "first") << what;
    EXPECT_EQ(cells.text(2, 1), "after") << what;
    EXPECT_EQ(cells.text(1, 2), "") << what;
    EXPECT_EQ(cells.text(5, 2), "") << what;
}

TEST(XlsEmbeddedChart, ItsDataIsNoCellsAndTheSheetGoesOnAfterIt) {
    expectOnlyTheSheetsCells(readStream(kSheetWithChart), "whole");
    ScratchFolder folder;
    writeFile(folder / "chart.xls", Compound(kSheetWithChart).file);
    expectOnlyTheSheetsCells(readActiveSheet(folder / "chart.xls"), "file");
}

// Slices of any size, ending inside the chart or not, give the same cells.
TEST(XlsEmbeddedChart, IsSkippedBySlicesOfAnySize) {
    const XlsGlobals globals = readXlsGlobals(inMemory(kSheetWithChart));
    for (const std::size_t bytes : {std::size_t(1), std::size_t(10), std::size_t(30), std::size_t(1000)}) {
        XlsSheetRows rows(inMemory(kSheetWithChart), globals.sheetOffsets.at(0), globals, 3);
        SheetCells cells;
        while (rows.next(cells, bytes)) {
        }
        cells.seal();
        expectOnlyTheSheetsCells(cells, std::to_string(bytes) + " bytes a slice");
    }
}

TEST(XlsChartSheet, IsRefusedAsTheOtherFormatsRefuseIt) {
    const std::string stream = workbook("", number(0, 0, 1), kChartBof);
    ScratchFolder folder;
    writeFile(folder / "chart.xls", Compound(stream).file);
    for (const auto& read : {std::function<void()>([&] { readStream(stream); }),
                             std::function<void()>([&] { readActiveSheet(folder / "chart.xls"); })}) {
        try {
            read();
            ADD_FAILURE() << "a chart sheet was read";
        } catch (const WorkbookError& error) {
            EXPECT_EQ(std::string(error.what()), reason::kNotAWorksheet);
        }
    }
}

// Names in a compound file are the same in either case.
class XlsStreamName : public ::testing::TestWithParam<std::u16string> {};

TEST_P(XlsStreamName, IsFoundInAnyCase) {
    Compound c(workbook("", label(0, 0, "ok")));
    c.entry(1, GetParam(), 2, 2, std::uint32_t(c.streamSize));
    ScratchFolder folder;
    writeFile(folder / "book.xls", c.file);
    EXPECT_EQ(readActiveSheet(folder / "book.xls").text(1, 1), "ok");
}

INSTANTIATE_TEST_SUITE_P(Names, XlsStreamName,
                         ::testing::Values(u"WORKBOOK", u"workbook", u"WorkBook", u"BOOK", u"book", u"Book"),
                         [](const auto& info) {
                             std::string name;
                             for (const char16_t c : info.param) name += char(c);
                             return name;
                         });

// A number format whose record cannot be read: its cells show as General,
// and the rest of the file is read.
struct FormatCase {
    const char* name;
    std::string formatData;  // after the format's id
};

const FormatCase kUnreadableFormats[] = {
    {"StringCutShort", bytes16(50) + '\0' + "0.0"},
    // A count of one byte and no option byte, as older versions write it.
    {"OlderVersionsString", std::string(1, '\x03') + "0.0"},
    {"NoStringAtAll", ""},
};

class XlsUnreadableFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(XlsUnreadableFormat, ShowsItsCellsAsGeneral) {
    // Style 2 takes format 201, whose record is the one that cannot be read.
    const std::string globals = record(0x041E, bytes16(201) + GetParam().formatData) +
                                record(0x00E0, bytes16(0) + bytes16(201) + std::string(16, '\0'));
    const SheetCells cells = readStream(workbook(globals, record(0x0203, cell(0, 0, 2) + doubleBytes(3.14159)) +
                                                              record(0x0203, cell(1, 0, 1) + doubleBytes(3.14159))));
    EXPECT_EQ(cells.text(1, 1), "3.14159");
    EXPECT_EQ(cells.text(2, 1), "3.14");
}

INSTANTIATE_TEST_SUITE_P(Formats, XlsUnreadableFormat, ::testing::ValuesIn(kUnreadableFormats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::workbook
