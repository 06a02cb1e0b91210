#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tervona::batch::workbook {

// The data of one record of an Excel 97-2003 workbook stream and of the
// CONTINUE records after it, read as one run of bytes across their borders,
// as the format asks: characters of a string that go on in the next record
// start there with a new option byte (one or two bytes per character).
// Reading past the end means the file is damaged: throws WorkbookError.
class XlsRecordData {
public:
    explicit XlsRecordData(std::string_view first) { FPieces.push_back(first); }
    void Continue(std::string_view next) { FPieces.push_back(next); }

    std::uint8_t Byte();
    std::uint16_t Read16();
    std::uint32_t Read32();
    void Skip(std::uint64_t count);
    bool AtEnd();

    // A string as the format writes it (XLUnicodeString: a 16-bit count, an
    // option byte and the characters), in UTF-8. `rich` is the shared string
    // form (XLUnicodeRichExtendedString), whose formatting runs and phonetic
    // guide follow the characters and are skipped.
    std::string String(bool rich = false);

private:
    // Moves to the next piece when the current one is used up; false at the end.
    bool NextPieceIfUsedUp();

    std::vector<std::string_view> FPieces;
    std::size_t FPiece = 0;
    std::size_t FAt = 0;
};

}  // namespace tervona::batch::workbook
