#pragma once

// Excel 97-2003 workbook streams and the compound files that hold them,
// built record by record in memory for the reader's tests.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/xls_records.h"

namespace tervona::batch::workbook {

inline std::string bytes16(unsigned value) { return {char(value & 0xFF), char((value >> 8) & 0xFF)}; }
inline std::string bytes32(std::uint32_t value) { return bytes16(value & 0xFFFF) + bytes16(value >> 16); }

inline std::string record(unsigned type, const std::string& data) { return bytes16(type) + bytes16(unsigned(data.size())) + data; }

inline std::string cell(unsigned row, unsigned column, unsigned style) { return bytes16(row) + bytes16(column) + bytes16(style); }

inline std::string doubleBytes(double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// A string of one byte per character (no high bytes) as the records write it.
inline std::string latin1String(const std::string& text) { return bytes16(unsigned(text.size())) + '\0' + text; }

inline const std::string kBof = record(0x0809, bytes16(0x0600) + bytes16(0x0005) + std::string(12, '\0'));
inline const std::string kSheetBof = record(0x0809, bytes16(0x0600) + bytes16(0x0010) + std::string(12, '\0'));
inline const std::string kEof = record(0x000A, "");

// A workbook stream: globals (cell styles 0 General and 1 "0.00", then
// `globals`), one sheet holding `cells` that opens with `sheetBof`.
inline std::string workbook(const std::string& globals, const std::string& cells,
                            const std::string& sheetBof = kSheetBof) {
    std::string head = kBof + record(0x041E, bytes16(200) + latin1String("0.00")) +
                       record(0x00E0, bytes16(0) + bytes16(0) + std::string(16, '\0')) +
                       record(0x00E0, bytes16(0) + bytes16(200) + std::string(16, '\0')) + globals;
    const std::string boundSheet = bytes32(0) + '\0' + '\0' + bytes16(1) + "S";  // offset patched below
    const std::size_t sheetAt = head.size() + 4 + boundSheet.size() + kEof.size();
    head += record(0x0085, bytes32(std::uint32_t(sheetAt)) + boundSheet.substr(4)) + kEof;
    return head + sheetBof + cells + kEof;
}

inline XlsStreamReader inMemory(const std::string& stream) {
    return [&stream](std::uint64_t at, std::size_t count, std::string& into) {
        if (at < stream.size()) into.append(stream, std::size_t(at), count);
    };
}

inline SheetCells readStream(const std::string& stream) {
    XlsGlobals globals = readXlsGlobals(inMemory(stream));
    SheetCells cells;
    readXlsCells(inMemory(stream), globals.sheetOffsets.at(0), globals, 3, cells);
    cells.adopt(std::move(globals.store));
    cells.seal();
    return cells;
}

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

}  // namespace tervona::batch::workbook
