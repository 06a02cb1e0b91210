#include "batch/workbook/xls_records.h"

#include <cstring>

#include "batch/workbook/decimal_digits.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kWindow1 = 0x003D, kFilePass = 0x002F,
                        kBoundSheet = 0x0085, kFormula = 0x0006, kString = 0x0207, kBoolErr = 0x0205;

std::uint16_t Read16(const std::string& bytes, std::size_t at) {
    return std::uint16_t(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Read32(const std::string& bytes, std::size_t at) {
    return std::uint32_t(Read16(bytes, at)) | std::uint32_t(Read16(bytes, at + 2)) << 16;
}

// Calls visit(type, data offset, length) for each whole record from `at`
// until the end of the substream.
template <typename Visit>
void ForEachRecord(const std::string& stream, std::size_t at, Visit visit) {
    while (at + 4 <= stream.size()) {
        const std::uint16_t type = Read16(stream, at), length = Read16(stream, at + 2);
        if (at + 4 + length > stream.size()) return;
        if (type == kEof) return;
        visit(type, at + 4, std::size_t(length));
        at += 4 + std::size_t(length);
    }
}

std::string ErrorText(unsigned code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
    }
}

// A STRING record: character count, a flag byte (bit 0: two bytes per
// character) and the characters, Latin-1 or UTF-16LE.
std::string StringRecord(const std::string& stream, std::size_t at, std::size_t length) {
    if (length < 3) return {};
    const std::size_t count = Read16(stream, at);
    const bool wide = (stream[at + 2] & 1) != 0;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = at + 3 + (wide ? 2 * i : i);
        if (offset + (wide ? 2 : 1) > at + length) break;
        const unsigned point = wide ? Read16(stream, offset) : static_cast<unsigned char>(stream[offset]);
        if (point < 0x80) text += char(point);
        else if (point < 0x800) { text += char(0xC0 | (point >> 6)); text += char(0x80 | (point & 0x3F)); }
        else { text += char(0xE0 | (point >> 12)); text += char(0x80 | ((point >> 6) & 0x3F)); text += char(0x80 | (point & 0x3F)); }
    }
    return text;
}

}  // namespace

XlsGlobals ReadXlsGlobals(const std::string& stream) {
    XlsGlobals globals;
    ForEachRecord(stream, 0, [&](std::uint16_t type, std::size_t at, std::size_t length) {
        if (type == kFilePass) globals.encrypted = true;
        if (type == kWindow1 && length >= 12) globals.activeSheet = Read16(stream, at + 10);
        if (type == kBoundSheet && length >= 4) globals.sheetOffsets.push_back(Read32(stream, at));
    });
    return globals;
}

void AddXlsResults(const std::string& stream, std::uint32_t offset, std::uint32_t columns, SheetCells& cells) {
    if (offset + 4 > stream.size() || Read16(stream, offset) != kBof) return;
    std::uint32_t pendingRow = 0, pendingColumn = 0;  // a formula whose text follows in a STRING record
    ForEachRecord(stream, offset + 4 + Read16(stream, offset + 2), [&](std::uint16_t type, std::size_t at, std::size_t length) {
        if ((type == kFormula && length >= 14) || (type == kBoolErr && length >= 8)) {
            const std::uint32_t row = Read16(stream, at) + 1u, column = Read16(stream, at + 2) + 1u;
            if (column > columns) return;
            const bool special = type == kBoolErr || Read16(stream, at + 12) == 0xFFFF;
            const unsigned kind = type == kBoolErr ? (stream[at + 7] ? 2u : 1u) : static_cast<unsigned char>(stream[at + 6]);
            const unsigned datum = static_cast<unsigned char>(stream[at + (type == kBoolErr ? 6 : 8)]);
            if (!special) {
                double number = 0;
                std::memcpy(&number, stream.data() + at + 6, sizeof number);
                const std::string text = GeneralNumber(number);
                cells.Add(row, column, text, text);
            } else if (kind == 0) {
                pendingRow = row;
                pendingColumn = column;
            } else if (kind == 1 || kind == 2) {
                const std::string text = kind == 1 ? (datum ? "TRUE" : "FALSE") : ErrorText(datum);
                cells.Add(row, column, text, text);
            }
        } else if (type == kString && pendingRow > 0) {
            const std::string text = StringRecord(stream, at, length);
            cells.Add(pendingRow, pendingColumn, text, text);
            pendingRow = 0;
        }
    });
}

}  // namespace tervona::batch::workbook
