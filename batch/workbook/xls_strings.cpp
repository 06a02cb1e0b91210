/*
 * Reads the bytes of a BIFF8 record and of its CONTINUE records as one sequence. It steps across
 * piece borders as bytes are taken and pulls later pieces on demand, throwing a damaged-workbook
 * error on any read past the last piece. Strings are built on the same piece cursor, with a fresh
 * option byte where characters cross into a new piece.
 */
#include "batch/workbook/xls_strings.h"

#include <algorithm>

#include "batch/workbook/workbook_error.h"
#include "encode/utf8_text.h"

namespace tervona::batch::workbook {
namespace {

[[noreturn]] void truncated() { throw WorkbookError(reason::damaged("字符串记录不完整")); }

}  // namespace

bool XlsRecordData::nextPieceIfUsedUp() {
    // This is a loop, not an if, so empty pieces are passed over; at_ stays one past the last byte
    // read until the next read moves on.
    while (at_ == pieces_[piece_].size()) {
        if (piece_ + 1 == pieces_.size()) {
            const std::optional<std::string_view> more = more_ ? more_() : std::nullopt;
            if (!more) return false;
            // The pieces before are read no more, and may already be gone.
            pieces_ = {*more};
            piece_ = 0;
        } else {
            ++piece_;
        }
        at_ = 0;
    }
    return true;
}

bool XlsRecordData::atEnd() { return !nextPieceIfUsedUp(); }

std::uint8_t XlsRecordData::byte() {
    if (!nextPieceIfUsedUp()) truncated();
    return static_cast<std::uint8_t>(pieces_[piece_][at_++]);
}

std::uint16_t XlsRecordData::read16() {
    const std::uint16_t low = byte();
    // Little-endian: the first byte read, kept in low, is the low one.
    return std::uint16_t(low | byte() << 8);
}

std::uint32_t XlsRecordData::read32() {
    const std::uint32_t low = read16();
    return low | std::uint32_t(read16()) << 16;
}

void XlsRecordData::skip(std::uint64_t count) {
    while (count > 0) {
        if (!nextPieceIfUsedUp()) truncated();
        const std::size_t step = std::size_t(std::min<std::uint64_t>(count, pieces_[piece_].size() - at_));
        at_ += step;
        count -= step;
    }
}

std::string XlsRecordData::string(bool rich) {
    std::size_t count = read16();
    const std::uint8_t options = byte();
    bool wide = (options & 0x01) != 0;
    const std::uint16_t runs = rich && (options & 0x08) ? read16() : 0;
    const std::uint32_t phonetic = rich && (options & 0x04) ? read32() : 0;
    std::u16string units;
    units.reserve(count);
    while (count > 0) {
        if (at_ == pieces_[piece_].size()) {
            // The characters go on in the next record, after an option byte of their own.
            if (!nextPieceIfUsedUp()) truncated();
            // The new option byte can switch between one and two bytes per character in the middle
            // of the string.
            wide = (byte() & 0x01) != 0;
        }
        const std::string_view piece = pieces_[piece_];
        // For example, with 5 wide characters left and 7 bytes left in the piece, here is min(5,
        // 3) = 3; after 6 bytes, 1 byte remains, so the next pass gets 0 and throws.
        const std::size_t here = std::min(count, (piece.size() - at_) / (wide ? 2 : 1));
        if (here == 0) truncated();  // half a character at the end of a record
        for (std::size_t i = 0; i < here; ++i, at_ += wide ? 2 : 1) {
            const auto low = static_cast<unsigned char>(piece[at_]);
            units.push_back(wide ? char16_t(low | static_cast<unsigned char>(piece[at_ + 1]) << 8) : char16_t(low));
        }
        count -= here;
    }
    // The runs and the phonetic block follow the characters, and skip may cross pieces: 2 runs and
    // a 10-byte phonetic block skip 18 bytes.
    skip(std::uint64_t(runs) * 4 + phonetic);
    return encode::utf16ToUtf8(units);
}

}  // namespace tervona::batch::workbook
