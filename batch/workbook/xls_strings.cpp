#include "batch/workbook/xls_strings.h"

#include <algorithm>

#include "batch/workbook/workbook_error.h"
#include "encode/utf8_text.h"

namespace tervona::batch::workbook {
namespace {

[[noreturn]] void Truncated() { throw WorkbookError(reason::Damaged("字符串记录不完整")); }

}  // namespace

bool XlsRecordData::NextPieceIfUsedUp() {
    while (FAt == FPieces[FPiece].size()) {
        if (FPiece + 1 == FPieces.size()) return false;
        ++FPiece;
        FAt = 0;
    }
    return true;
}

bool XlsRecordData::AtEnd() { return !NextPieceIfUsedUp(); }

std::uint8_t XlsRecordData::Byte() {
    if (!NextPieceIfUsedUp()) Truncated();
    return static_cast<std::uint8_t>(FPieces[FPiece][FAt++]);
}

std::uint16_t XlsRecordData::Read16() {
    const std::uint16_t low = Byte();
    return std::uint16_t(low | Byte() << 8);
}

std::uint32_t XlsRecordData::Read32() {
    const std::uint32_t low = Read16();
    return low | std::uint32_t(Read16()) << 16;
}

void XlsRecordData::Skip(std::uint64_t count) {
    while (count > 0) {
        if (!NextPieceIfUsedUp()) Truncated();
        const std::size_t step = std::size_t(std::min<std::uint64_t>(count, FPieces[FPiece].size() - FAt));
        FAt += step;
        count -= step;
    }
}

std::string XlsRecordData::String(bool rich) {
    std::size_t count = Read16();
    const std::uint8_t options = Byte();
    bool wide = (options & 0x01) != 0;
    const std::uint16_t runs = rich && (options & 0x08) ? Read16() : 0;
    const std::uint32_t phonetic = rich && (options & 0x04) ? Read32() : 0;
    std::u16string units;
    units.reserve(count);
    while (count > 0) {
        if (FAt == FPieces[FPiece].size()) {
            // The characters go on in the next record, after an option byte of their own.
            if (!NextPieceIfUsedUp()) Truncated();
            wide = (Byte() & 0x01) != 0;
        }
        const std::string_view piece = FPieces[FPiece];
        const std::size_t here = std::min(count, (piece.size() - FAt) / (wide ? 2 : 1));
        if (here == 0) Truncated();  // half a character at the end of a record
        for (std::size_t i = 0; i < here; ++i, FAt += wide ? 2 : 1) {
            const auto low = static_cast<unsigned char>(piece[FAt]);
            units.push_back(wide ? char16_t(low | static_cast<unsigned char>(piece[FAt + 1]) << 8) : char16_t(low));
        }
        count -= here;
    }
    Skip(std::uint64_t(runs) * 4 + phonetic);
    return encode::Utf16ToUtf8(units);
}

}  // namespace tervona::batch::workbook
