// Excel 97-2003 workbooks built record by record in memory: what our own
// reader shows of each kind of cell, and the damaged files it refuses (loops
// in the sector chains of the compound file, strings cut short, records
// pointing nowhere) at once and without reading out of bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_reader.h"
#include "batch/workbook/xls_records.h"
#include "tests/batch/workbook/test_workbooks.h"
#include "tests/batch/workbook/xls_test_streams.h"

namespace tervona::batch::workbook {
namespace {

using namespace std::string_literals;

// Each case puts globals before the sheet (a shared string table, say) and puts cells into the
// sheet. It then checks A1's stored value and its displayed text separately, since a number keeps
// its full value while its text follows its style.
struct CellCase {
    const char* name;
    std::string globals;
    std::string cells;
    std::string value, text;  // of A1
};

// The table's body: a total count and a unique count, both set to count here, then the strings.
std::string sst(const std::string& strings, unsigned count) { return bytes32(count) + bytes32(count) + strings; }

// cell(row, column, style) counts from zero, so cell(0, 0, …) is A1. Style 0 shows General; style
// 1 shows 3.14159 as 3.14 and 2.5 as 2.50. An RK keeps its number above two flag bits: (42 << 2) |
// 2 is 170, bit 1 marks an integer, and shifting back gives 42. | 3 also sets bit 0, divide by
// 100, so 1234 shows as 12.34. The several-RK record gives the row, the first column, a style and
// an RK per column, then the last column: 7 in A1 and 8 in B1.
const CellCase kCellCases[] = {
    {"NumberInGeneral", "", record(0x0203, cell(0, 0, 0) + doubleBytes(1234.5)), "1234.5", "1234.5"},
    {"NumberThroughItsFormat", "", record(0x0203, cell(0, 0, 1) + doubleBytes(3.14159)), "3.14159", "3.14"},
    {"IntegerRk", "", record(0x027E, cell(0, 0, 0) + bytes32((42u << 2) | 2)), "42", "42"},
    {"HundredthsRk", "", record(0x027E, cell(0, 0, 1) + bytes32((1234u << 2) | 3)), "12.34", "12.34"},
    {"SeveralRks", "", record(0x00BD, bytes16(0) + bytes16(0) + bytes16(0) + bytes32((7u << 2) | 2) + bytes16(0) +
                                          bytes32((8u << 2) | 2) + bytes16(1)),
     "7", "7"},
    {"Label", "", record(0x0204, cell(0, 0, 0) + latin1String("abc")), "abc", "abc"},
    {"WideLabel", "", record(0x0204, cell(0, 0, 0) + bytes16(2) + '\x01' + "\x2D\x4E\x87\x65"), "中文", "中文"},
    {"SharedString", record(0x00FC, sst(latin1String("first") + latin1String("second"), 2)),
     record(0x00FD, cell(0, 0, 0) + bytes32(1)), "second", "second"},
    {"SharedStringAcrossContinueTurningWide",
     // "ab" in the SST record, then a CONTINUE whose option byte says two bytes per character.
     record(0x00FC, sst(bytes16(4) + '\0' + "ab", 1)) + record(0x003C, std::string("\x01", 1) + "c\0\x2D\x4E"s),
     record(0x00FD, cell(0, 0, 0) + bytes32(0)), "abc中", "abc中"},
    {"RichSharedStringSkipsItsRuns", record(0x00FC, sst(bytes16(2) + '\x08' + bytes16(1) + "hi" + bytes32(0), 1)),
     record(0x00FD, cell(0, 0, 0) + bytes32(0)), "hi", "hi"},
    {"Boolean", "", record(0x0205, cell(0, 0, 0) + '\x01' + '\0'), "TRUE", "TRUE"},
    {"Error", "", record(0x0205, cell(0, 0, 0) + '\x07' + '\x01'), "#DIV/0!", "#DIV/0!"},
    {"FormulaNumber", "", record(0x0006, cell(0, 0, 1) + doubleBytes(2.5) + std::string(6, '\0')), "2.5", "2.50"},
    {"FormulaText", "",
     record(0x0006, cell(0, 0, 0) + std::string(6, '\0') + "\xFF\xFF"s + std::string(6, '\0')) +
         record(0x0207, latin1String("made")),
     "made", "made"},
    // Some writers store formulas under the id older versions used.
    {"FormulaNumberUnderTheOlderId", "", record(0x0406, cell(0, 0, 1) + doubleBytes(2.5) + std::string(6, '\0')), "2.5",
     "2.50"},
    {"FormulaTextUnderTheOlderId", "",
     record(0x0406, cell(0, 0, 0) + std::string(6, '\0') + "\xFF\xFF"s + std::string(6, '\0')) +
         record(0x0207, latin1String("made")),
     "made", "made"},
};

class XlsCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(XlsCell, ShowsAsTheApplicationDoes) {
    const SheetCells cells = readStream(workbook(GetParam().globals, GetParam().cells));
    EXPECT_EQ(cells.value(1, 1), GetParam().value);
    EXPECT_EQ(cells.text(1, 1), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, XlsCell, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stream is made by a function, so each case builds its bytes only when its test runs. reason
// is a piece of text the error message must contain.
struct DamagedStreamCase {
    const char* name;
    std::function<std::string()> stream;
    std::string reason;
};

// In the cut-short case the string claims 50 characters and holds three. The beyond-the-table case
// asks for index 5 in a table of one string. The Excel 95 case is a lone BOF record with version
// 0x0500.
const DamagedStreamCase kDamagedStreams[] = {
    {"SharedStringCutShort", [] { return workbook(record(0x00FC, sst(bytes16(50) + '\0' + "abc", 1)), ""); },
     reason::damaged("字符串记录不完整")},
    {"SharedStringIndexBeyondTheTable",
     [] { return workbook(record(0x00FC, sst(latin1String("a"), 1)), record(0x00FD, cell(0, 0, 0) + bytes32(5))); },
     reason::damaged("共享字符串编号无效")},
    {"SheetOffsetPointingNowhere",
     [] {
         std::string stream = workbook("", "");
         // Finds the sheet's entry in the globals by its record id. Four bytes on, past the
         // record's id and length, lies the sheet's offset, which is set here far beyond the
         // stream's end.
         const std::size_t at = stream.find(std::string("\x85\x00", 2));
         stream.replace(at + 4, 4, bytes32(0x7FFFFFF0));
         return stream;
     },
     reason::damaged("工作表的位置无效")},
    {"ExcelNinetyFive", [] { return record(0x0809, bytes16(0x0500) + bytes16(5) + std::string(4, '\0')) + kEof; },
     "Excel 95"},
};

class DamagedXlsStream : public ::testing::TestWithParam<DamagedStreamCase> {};

TEST_P(DamagedXlsStream, IsRefusedWithItsReason) {
    try {
        const SheetCells cells = readStream(GetParam().stream());
        ADD_FAILURE() << "read " << cells.count() << " cells";
    } catch (const WorkbookError& error) {
        // A search rather than equality, so extra text around the reason does not fail the case.
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, DamagedXlsStream, ::testing::ValuesIn(kDamagedStreams),
                         [](const auto& info) { return std::string(info.param.name); });


const std::string kOneCell = workbook("", record(0x0204, cell(0, 0, 0) + latin1String("ok")));

TEST(XlsFile, BuiltRecordByRecordIsRead) {
    ScratchFolder folder;
    writeFile(folder / "book.xls", Compound(kOneCell).file);
    EXPECT_EQ(readActiveSheet(folder / "book.xls").text(1, 1), "ok");
}

// A stream is one run of the file in the usual layout; one whose sectors lie
// out of order is put together in order.
TEST(XlsFile, AStreamWhoseSectorsLieOutOfOrderIsReadInChainOrder) {
    ScratchFolder folder;
    Compound c(kOneCell);
    // Sector n lies at byte 512 × (n + 1), after the 512-byte header, so these are sectors 2 and
    // 3.
    const std::string first = c.file.substr(512 * 3, 512), second = c.file.substr(512 * 4, 512);
    c.file.replace(512 * 3, 512, second);  // sector 2 now holds the stream's second piece
    c.file.replace(512 * 4, 512, first);   // and sector 3 its first
    // The stream's entry now starts at sector 3. Its size of 4096 is not under the 4096-byte
    // cutoff, so it is read from full sectors and not from the mini stream.
    c.entry(1, u"Workbook", 2, 3, 4096);
    // The chain runs 3, then 2, then on to 4, where the rest of the stream already lies.
    c.setNext(3, 2);
    c.setNext(2, 4);
    writeFile(folder / "book.xls", c.file);
    EXPECT_EQ(readActiveSheet(folder / "book.xls").text(1, 1), "ok");
}

// Rows of three labels, "A000001" and so on: 60 bytes of records a row, so
// that a quarter megabyte of them ends inside a row.
std::string labelRows(unsigned rows) {
    std::string cells;
    for (unsigned row = 0; row < rows; ++row)
        for (unsigned column = 0; column < 3; ++column) {
            char text[8];
            std::snprintf(text, sizeof text, "%c%06u", 'A' + column, row + 1);
            cells += record(0x0204, cell(row, column, 0) + latin1String(text));
        }
    return workbook("", cells);
}

// A stream of many sectors laid out backwards is read in its chain's order,
// whole and a slice at a time, each slice holding whole rows.
TEST(XlsFile, ALongStreamWhoseSectorsLieBackwardsIsReadInChainOrder) {
    constexpr unsigned kRows = 20000;
    ScratchFolder folder;
    Compound c(labelRows(kRows));
    c.reverseSectors();
    writeFile(folder / "book.xls", c.file);

    const SheetCells whole = readActiveSheet(folder / "book.xls");
    EXPECT_EQ(whole.count(), 3u * kRows);
    // Row 4370 is where a quarter megabyte of 60-byte rows alone ends: 262144 / 60 ≈ 4369.1.
    for (const std::uint32_t row : {1u, 4370u, 12345u, kRows})
        for (std::uint32_t column = 1; column <= 3; ++column) {
            char text[8];
            std::snprintf(text, sizeof text, "%c%06u", char('A' + column - 1), row);
            EXPECT_EQ(whole.text(row, column), text) << row << "," << column;
        }

    // Slices come one at a time; next gives an empty optional after the last one.
    const std::unique_ptr<SheetSlices> slices = openActiveSheet(folder / "book.xls");
    std::size_t count = 0, sliceCount = 0;
    std::uint32_t lastRow = 0;
    while (std::optional<SheetCells> slice = slices->next()) {
        if (slice->count() == 0) continue;
        ++sliceCount;
        // Each slice must start right after the previous one's last row, so no row is skipped or
        // split between slices.
        EXPECT_EQ(slice->firstRow(), lastRow + 1) << "slice " << sliceCount;
        lastRow = slice->lastRow();
        count += slice->count();
        // The last cell of each slice's last row must match the whole read, which a row cut in two
        // would lose.
        EXPECT_EQ(slice->text(lastRow, 3), whole.text(lastRow, 3));
    }
    EXPECT_GT(sliceCount, 3u);
    EXPECT_EQ(count, whole.count());
    EXPECT_EQ(lastRow, kRows);
}

// Slices of any size end between rows, and a formula's text result stays
// with its formula.
TEST(XlsSheetSlices, OfAnySizeHoldWholeRowsAndGiveTheSameCells) {
    // Six zero bytes, then FF FF, in the result mark it as not a number. Its text comes two
    // records later, with another record in between that no slice may part from it.
    const std::string formulaText =
        record(0x0006, cell(0, 0, 0) + std::string(6, '\0') + "\xFF\xFF"s + std::string(6, '\0')) +
        record(0x04BC, std::string(8, '\0')) + record(0x0207, latin1String("made"));
    // The sheet holds the formula in A1, a label in B1, 2.5 in style 1 in A2, the RKs 7 and 8 in
    // A3 and B3, and a label in C4.
    const std::string stream =
        workbook("", formulaText + record(0x0204, cell(0, 1, 0) + latin1String("b1")) +
                         record(0x0203, cell(1, 0, 1) + doubleBytes(2.5)) +
                         record(0x00BD, bytes16(2) + bytes16(0) + bytes16(0) + bytes32((7u << 2) | 2) + bytes16(0) +
                                            bytes32((8u << 2) | 2) + bytes16(1)) +
                         record(0x0204, cell(3, 2, 0) + latin1String("c4")));
    const SheetCells whole = readStream(stream);
    const XlsGlobals globals = readXlsGlobals(inMemory(stream));
    // One byte makes each slice as small as the reader allows; 1000 bytes hold the whole sheet.
    for (const std::size_t bytes : {std::size_t(1), std::size_t(10), std::size_t(40), std::size_t(1000)}) {
        XlsSheetRows rows(inMemory(stream), globals.sheetOffsets.at(0), globals, 3);
        std::uint32_t lastRow = 0;
        std::size_t count = 0;
        // next fills slice for the given byte size and returns false when the sheet is done. The
        // loop's step hands each round a fresh slice.
        for (SheetCells slice; rows.next(slice, bytes); slice = SheetCells()) {
            slice.seal();
            if (slice.count() == 0) continue;
            // Rows only move forward: a slice never starts at or before the last row of the slice
            // before it.
            EXPECT_GT(slice.firstRow(), lastRow) << bytes;
            for (std::uint32_t row = slice.firstRow(); row <= slice.lastRow(); ++row)
                for (std::uint32_t column = 1; column <= 3; ++column)
                    EXPECT_EQ(slice.text(row, column), whole.text(row, column)) << bytes << ": " << row << "," << column;
            lastRow = slice.lastRow();
            count += slice.count();
        }
        EXPECT_EQ(count, whole.count()) << bytes;
    }
    EXPECT_EQ(whole.text(1, 1), "made");
    EXPECT_EQ(whole.text(3, 2), "8");
}

// A table of shared strings longer than a run of records is read through
// all its CONTINUE records, and the records after it are still found.
TEST(XlsSharedStrings, LongerThanARunAreReadThroughEveryContinue) {
    constexpr unsigned kStrings = 40000;  // 9 bytes each: well over a quarter megabyte
    std::string table, pieces;
    for (unsigned i = 0; i < kStrings; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "s%05u", i);
        const std::string string = latin1String(text);
        // 8224 bytes is the most one record takes here. Each string is 9 bytes and the first
        // record starts with 8 bytes of counts, so it holds 912 strings (8 + 912 × 9 = 8216; one
        // more would make 8225). Each CONTINUE after it holds 913 strings (8217 bytes).
        if (table.size() + string.size() > 8224) {
            pieces += pieces.empty() ? record(0x00FC, table) : record(0x003C, table);
            table.clear();
        }
        // True only once, so the counts go at the start of the first record, before any string.
        if (pieces.empty() && table.empty()) table = bytes32(kStrings) + bytes32(kStrings);
        table += string;
    }
    pieces += record(0x003C, table);
    // The first, middle and last index of the table, so the reader must follow every CONTINUE to
    // reach the end.
    const SheetCells cells = readStream(workbook(pieces, record(0x00FD, cell(0, 0, 0) + bytes32(0)) +
                                                             record(0x00FD, cell(1, 0, 0) + bytes32(kStrings / 2)) +
                                                             record(0x00FD, cell(2, 0, 0) + bytes32(kStrings - 1))));
    EXPECT_EQ(cells.text(1, 1), "s00000");
    EXPECT_EQ(cells.text(2, 1), "s20000");
    EXPECT_EQ(cells.text(3, 1), "s39999");
}

// A stream under the cutoff lies in the mini stream, its 64-byte sectors
// here backwards.
TEST(XlsFile, AStreamInTheMiniStreamIsReadInChainOrder) {
    ScratchFolder folder;
    Compound c(kOneCell);
    c.intoReversedMiniStream();
    writeFile(folder / "book.xls", c.file);
    EXPECT_EQ(readActiveSheet(folder / "book.xls").text(1, 1), "ok");
}

struct ChainCase {
    const char* name;
    std::function<std::string()> file;
};

// Each case breaks one link of an otherwise readable file: a chain pointing back to its start or
// to itself, or a sector far past the end. Others set a header field, such as 0x44 where the
// allocation list starts or 0x30 where the directory starts, to a sector outside the file.
const ChainCase kChainCases[] = {
    {"StreamLoopsBack", [] { Compound c(kOneCell); c.setNext(4, 2); return c.file; }},
    {"DirectoryLoops", [] { Compound c(kOneCell); c.setNext(1, 1); return c.file; }},
    {"StreamLeavesTheFile", [] { Compound c(kOneCell); c.setNext(3, 0x00FFFFFF); return c.file; }},
    {"AllocationSectorTwice", [] { Compound c(kOneCell); c.put(0x4C + 4, 0); return c.file; }},
    {"AllocationListLoops",
     [] {
         // A megabyte of zeros whose first sector is its own next allocation sector list.
         std::string file(std::size_t(1) << 20, '\0');
         file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
         // Byte 0x1E holds the sector size as a power of two; 9 gives 512-byte sectors.
         file[0x1E] = 9;
         return file;
     }},
    {"ImpossibleSectorSize", [] { Compound c(kOneCell); c.file[0x1E] = 30; return c.file; }},
    {"HeaderCutShort", [] { return Compound(kOneCell).file.substr(0, 40); }},
    {"AllocationListOutsideTheFile", [] { Compound c(kOneCell); c.put(0x44, 5000); return c.file; }},
    {"DirectoryOutsideTheFile", [] { Compound c(kOneCell); c.put(0x30, 5000); return c.file; }},
    {"LongStreamLoopsBackHalfWay",
     [] {
         Compound c(labelRows(20000));
         // Sector 2 + streamSectors / 2 is the stream's middle, and its next sector is set back to
         // the stream's start at sector 2.
         c.setNext(std::uint32_t(2 + c.streamSectors / 2), 2);
         return c.file;
     }},
    {"BackwardsStreamMeetsASectorTwice",
     [] {
         Compound c(labelRows(20000));
         c.reverseSectors();  // the first piece in the last sector, the middle one halfway
         // The middle piece's sector now points to the last sector, which holds the first piece,
         // so the chain reaches that sector a second time.
         c.setNext(std::uint32_t(2 + c.streamSectors / 2), std::uint32_t(1 + c.streamSectors));
         return c.file;
     }},
    {"MiniChainLoops",
     [] {
         Compound c(kOneCell);
         c.intoReversedMiniStream();
         c.setMiniNext(32, 63);  // the middle piece back to the first
         return c.file;
     }},
    {"MiniSectorBeyondTheMiniStream",
     [] {
         Compound c(kOneCell);
         c.intoReversedMiniStream();
         // A root entry size of 64 × 10 bytes makes the mini stream only ten mini sectors long,
         // fewer than the stream's chain uses.
         c.entry(0, u"Root Entry", 5, 2, 64 * 10);
         return c.file;
     }},
    {"MiniTableOutsideTheFile",
     [] {
         Compound c(kOneCell);
         c.intoReversedMiniStream();
         // Header field 0x3C, where the mini allocation table starts, is set to sector 5000.
         c.put(0x3C, 5000);
         return c.file;
     }},
};

class DamagedCompoundFile : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DamagedCompoundFile, IsRefusedAsDamagedAtOnce) {
    ScratchFolder folder;
    writeFile(folder / "book.xls", GetParam().file());
    try {
        const SheetCells cells = readActiveSheet(folder / "book.xls");
        ADD_FAILURE() << "read " << cells.count() << " cells";
    } catch (const WorkbookError& error) {
        // The message must be exactly the general damaged reason, not merely contain it.
        EXPECT_EQ(std::string(error.what()), reason::kDamaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, DamagedCompoundFile, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::workbook
