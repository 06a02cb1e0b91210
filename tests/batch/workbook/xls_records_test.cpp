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

namespace tervona::batch::workbook {
namespace {

using namespace std::string_literals;

std::string bytes16(unsigned value) { return {char(value & 0xFF), char((value >> 8) & 0xFF)}; }
std::string bytes32(std::uint32_t value) { return bytes16(value & 0xFFFF) + bytes16(value >> 16); }

std::string record(unsigned type, const std::string& data) { return bytes16(type) + bytes16(unsigned(data.size())) + data; }

std::string cell(unsigned row, unsigned column, unsigned style) { return bytes16(row) + bytes16(column) + bytes16(style); }

std::string doubleBytes(double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// A string of one byte per character (no high bytes) as the records write it.
std::string latin1String(const std::string& text) { return bytes16(unsigned(text.size())) + '\0' + text; }

const std::string kBof = record(0x0809, bytes16(0x0600) + bytes16(0x0005) + std::string(12, '\0'));
const std::string kSheetBof = record(0x0809, bytes16(0x0600) + bytes16(0x0010) + std::string(12, '\0'));
const std::string kEof = record(0x000A, "");

// A workbook stream: globals (cell styles 0 General and 1 "0.00", then
// `globals`), one sheet holding `cells`.
std::string workbook(const std::string& globals, const std::string& cells) {
    std::string head = kBof + record(0x041E, bytes16(200) + latin1String("0.00")) +
                       record(0x00E0, bytes16(0) + bytes16(0) + std::string(16, '\0')) +
                       record(0x00E0, bytes16(0) + bytes16(200) + std::string(16, '\0')) + globals;
    const std::string boundSheet = bytes32(0) + '\0' + '\0' + bytes16(1) + "S";  // offset patched below
    const std::size_t sheetAt = head.size() + 4 + boundSheet.size() + kEof.size();
    head += record(0x0085, bytes32(std::uint32_t(sheetAt)) + boundSheet.substr(4)) + kEof;
    return head + kSheetBof + cells + kEof;
}

XlsStreamReader inMemory(const std::string& stream) {
    return [&stream](std::uint64_t at, std::size_t count, std::string& into) {
        if (at < stream.size()) into.append(stream, std::size_t(at), count);
    };
}

SheetCells readStream(const std::string& stream) {
    XlsGlobals globals = readXlsGlobals(inMemory(stream));
    SheetCells cells;
    readXlsCells(inMemory(stream), globals.sheetOffsets.at(0), globals, 3, cells);
    cells.adopt(std::move(globals.store));
    cells.seal();
    return cells;
}

struct CellCase {
    const char* name;
    std::string globals;
    std::string cells;
    std::string value, text;  // of A1
};

std::string sst(const std::string& strings, unsigned count) { return bytes32(count) + bytes32(count) + strings; }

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
};

class XlsCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(XlsCell, ShowsAsTheApplicationDoes) {
    const SheetCells cells = readStream(workbook(GetParam().globals, GetParam().cells));
    EXPECT_EQ(cells.value(1, 1), GetParam().value);
    EXPECT_EQ(cells.text(1, 1), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, XlsCell, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedStreamCase {
    const char* name;
    std::function<std::string()> stream;
    std::string reason;
};

const DamagedStreamCase kDamagedStreams[] = {
    {"SharedStringCutShort", [] { return workbook(record(0x00FC, sst(bytes16(50) + '\0' + "abc", 1)), ""); },
     reason::damaged("字符串记录不完整")},
    {"SharedStringIndexBeyondTheTable",
     [] { return workbook(record(0x00FC, sst(latin1String("a"), 1)), record(0x00FD, cell(0, 0, 0) + bytes32(5))); },
     reason::damaged("共享字符串编号无效")},
    {"SheetOffsetPointingNowhere",
     [] {
         std::string stream = workbook("", "");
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
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, DamagedXlsStream, ::testing::ValuesIn(kDamagedStreams),
                         [](const auto& info) { return std::string(info.param.name); });

// A compound file of 512-byte sectors holding a Workbook stream: sector 0 the
// allocation table, sector 1 the directory, sectors 2 on the stream (at least
// 4096 bytes, so it lies in ordinary sectors), then the rest of the table
// when the stream needs more than one sector of it.
struct Compound {
    static constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    std::string file;
    std::size_t streamSize;
    std::size_t streamSectors;
    std::vector<std::uint32_t> tableSectors;

    explicit Compound(std::string stream) {
        stream.resize(std::max<std::size_t>(stream.size(), 4096), '\0');
        streamSize = stream.size();
        streamSectors = (stream.size() + 511) / 512;
        tableSectors = {0};
        while (128 * tableSectors.size() < 2 + streamSectors + tableSectors.size() - 1)
            tableSectors.push_back(std::uint32_t(2 + streamSectors + tableSectors.size() - 1));
        file.assign(512 * (2 + streamSectors + tableSectors.size()), '\0');
        file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        file[0x18] = 0x3E; file[0x1A] = 3; file[0x1C] = char(0xFE); file[0x1D] = char(0xFF);
        file[0x1E] = 9; file[0x20] = 6;
        put(0x2C, std::uint32_t(tableSectors.size()));  // allocation sectors
        put(0x30, 1);                                    // directory in sector 1
        put(0x38, 4096);                                 // small stream cutoff
        put(0x3C, kEnd);                                 // no mini allocation table
        put(0x44, kEnd);                                 // no further allocation sector list
        for (std::size_t i = 0; i < 109; ++i) put(0x4C + 4 * i, i < tableSectors.size() ? tableSectors[i] : kFree);
        for (std::size_t i = 0; i < 128 * tableSectors.size(); ++i) setNext(std::uint32_t(i), kFree);
        for (const std::uint32_t table : tableSectors) setNext(table, 0xFFFFFFFD);
        setNext(1, kEnd);
        for (std::size_t i = 0; i < streamSectors; ++i)
            setNext(std::uint32_t(2 + i), i + 1 == streamSectors ? kEnd : std::uint32_t(3 + i));
        entry(0, u"Root Entry", 5, kEnd, 0);
        entry(1, u"Workbook", 2, 2, std::uint32_t(stream.size()));
        file.replace(512 * 3, stream.size(), stream);
    }
    void put(std::size_t at, std::uint32_t value) { file.replace(at, 4, bytes32(value)); }
    void setNext(std::uint32_t sector, std::uint32_t next) {
        put(512 * (1 + std::size_t(tableSectors.at(sector / 128))) + 4 * std::size_t(sector % 128), next);
    }
    void entry(std::size_t index, const std::u16string& name, char type, std::uint32_t start, std::uint32_t size) {
        const std::size_t at = 1024 + 128 * index;
        for (std::size_t i = 0; i < name.size(); ++i) file[at + 2 * i] = char(name[i]);
        file[at + 0x40] = char((name.size() + 1) * 2);
        file[at + 0x42] = type;
        put(at + 0x74, start);
        put(at + 0x78, size);
    }

    // Lays the stream's pieces of `size` bytes (a sector, or one of the
    // mini stream) out in reverse order from `first` on; returns where each
    // piece is, in the stream's order.
    std::vector<std::uint32_t> reverse(std::size_t first, std::size_t size, std::size_t count) {
        const std::string pieces = file.substr(first, size * count);
        std::vector<std::uint32_t> at;
        for (std::size_t k = 0; k < count; ++k) {
            at.push_back(std::uint32_t(count - 1 - k));
            file.replace(first + size * at.back(), size, pieces.substr(size * k, size));
        }
        return at;
    }

    // The stream's sectors in reverse order, each linked to the next piece of the stream.
    void reverseSectors() {
        const std::vector<std::uint32_t> at = reverse(512 * 3, 512, streamSectors);
        for (std::size_t k = 0; k < at.size(); ++k) setNext(2 + at[k], k + 1 == at.size() ? kEnd : 2 + at[k + 1]);
        entry(1, u"Workbook", 2, 2 + at[0], std::uint32_t(streamSize));
    }

    // The stream moved into the mini stream, as a stream under the cutoff
    // lies: the root storage's chain (the stream's sectors) holds it in
    // 64-byte sectors, in reverse order, linked by a mini allocation table in
    // a sector added at the end.
    void intoReversedMiniStream() {
        const std::size_t sectors = streamSize / 64;
        const std::vector<std::uint32_t> at = reverse(512 * 3, 64, sectors);
        const std::uint32_t table = std::uint32_t(file.size() / 512 - 1);
        file.append(512, '\0');
        setNext(table, kEnd);
        put(0x38, std::uint32_t(streamSize + 1));
        put(0x3C, table);
        put(0x40, 1);
        for (std::size_t i = 0; i < 128; ++i) setMiniNext(std::uint32_t(i), kFree);
        for (std::size_t k = 0; k < at.size(); ++k) setMiniNext(at[k], k + 1 == at.size() ? kEnd : at[k + 1]);
        entry(0, u"Root Entry", 5, 2, std::uint32_t(streamSize));
        entry(1, u"Workbook", 2, at[0], std::uint32_t(streamSize));
    }
    void setMiniNext(std::uint32_t sector, std::uint32_t next) { put(file.size() - 512 + 4 * std::size_t(sector), next); }
};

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
    const std::string first = c.file.substr(512 * 3, 512), second = c.file.substr(512 * 4, 512);
    c.file.replace(512 * 3, 512, second);  // sector 2 now holds the stream's second piece
    c.file.replace(512 * 4, 512, first);   // and sector 3 its first
    c.entry(1, u"Workbook", 2, 3, 4096);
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
    for (const std::uint32_t row : {1u, 4370u, 12345u, kRows})
        for (std::uint32_t column = 1; column <= 3; ++column) {
            char text[8];
            std::snprintf(text, sizeof text, "%c%06u", char('A' + column - 1), row);
            EXPECT_EQ(whole.text(row, column), text) << row << "," << column;
        }

    const std::unique_ptr<SheetSlices> slices = openActiveSheet(folder / "book.xls");
    std::size_t count = 0, sliceCount = 0;
    std::uint32_t lastRow = 0;
    while (std::optional<SheetCells> slice = slices->next()) {
        if (slice->count() == 0) continue;
        ++sliceCount;
        EXPECT_EQ(slice->firstRow(), lastRow + 1) << "slice " << sliceCount;
        lastRow = slice->lastRow();
        count += slice->count();
        EXPECT_EQ(slice->text(lastRow, 3), whole.text(lastRow, 3));
    }
    EXPECT_GT(sliceCount, 3u);
    EXPECT_EQ(count, whole.count());
    EXPECT_EQ(lastRow, kRows);
}

// Slices of any size end between rows, and a formula's text result stays
// with its formula.
TEST(XlsSheetSlices, OfAnySizeHoldWholeRowsAndGiveTheSameCells) {
    const std::string formulaText =
        record(0x0006, cell(0, 0, 0) + std::string(6, '\0') + "\xFF\xFF"s + std::string(6, '\0')) +
        record(0x04BC, std::string(8, '\0')) + record(0x0207, latin1String("made"));
    const std::string stream =
        workbook("", formulaText + record(0x0204, cell(0, 1, 0) + latin1String("b1")) +
                         record(0x0203, cell(1, 0, 1) + doubleBytes(2.5)) +
                         record(0x00BD, bytes16(2) + bytes16(0) + bytes16(0) + bytes32((7u << 2) | 2) + bytes16(0) +
                                            bytes32((8u << 2) | 2) + bytes16(1)) +
                         record(0x0204, cell(3, 2, 0) + latin1String("c4")));
    const SheetCells whole = readStream(stream);
    const XlsGlobals globals = readXlsGlobals(inMemory(stream));
    for (const std::size_t bytes : {std::size_t(1), std::size_t(10), std::size_t(40), std::size_t(1000)}) {
        XlsSheetRows rows(inMemory(stream), globals.sheetOffsets.at(0), globals, 3);
        std::uint32_t lastRow = 0;
        std::size_t count = 0;
        for (SheetCells slice; rows.next(slice, bytes); slice = SheetCells()) {
            slice.seal();
            if (slice.count() == 0) continue;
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
        if (table.size() + string.size() > 8224) {
            pieces += pieces.empty() ? record(0x00FC, table) : record(0x003C, table);
            table.clear();
        }
        if (pieces.empty() && table.empty()) table = bytes32(kStrings) + bytes32(kStrings);
        table += string;
    }
    pieces += record(0x003C, table);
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
         c.setNext(std::uint32_t(2 + c.streamSectors / 2), 2);
         return c.file;
     }},
    {"BackwardsStreamMeetsASectorTwice",
     [] {
         Compound c(labelRows(20000));
         c.reverseSectors();  // the first piece in the last sector, the middle one halfway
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
         c.entry(0, u"Root Entry", 5, 2, 64 * 10);
         return c.file;
     }},
    {"MiniTableOutsideTheFile",
     [] {
         Compound c(kOneCell);
         c.intoReversedMiniStream();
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
        EXPECT_EQ(std::string(error.what()), reason::kDamaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, DamagedCompoundFile, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::workbook
