#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
    explicit XlsRecordData(std::string_view first) { pieces_.push_back(first); }
    void continueWith(std::string_view next) { pieces_.push_back(next); }
    // Where the pieces after those given come from, one at a time as they
    // are needed: the next CONTINUE record's data, or nothing at the end.
    // A piece stays readable until the next one is asked for.
    using MorePieces = std::function<std::optional<std::string_view>()>;
    void continueFrom(MorePieces more) { more_ = std::move(more); }

    std::uint8_t byte();
    std::uint16_t read16();
    std::uint32_t read32();
    void skip(std::uint64_t count);
    bool atEnd();

    // A string as the format writes it (XLUnicodeString: a 16-bit count, an
    // option byte and the characters), in UTF-8. `rich` is the shared string
    // form (XLUnicodeRichExtendedString), whose formatting runs and phonetic
    // guide follow the characters and are skipped.
    std::string string(bool rich = false);

private:
    // Moves to the next piece when the current one is used up; false at the end.
    bool nextPieceIfUsedUp();

    std::vector<std::string_view> pieces_;
    MorePieces more_;
    std::size_t piece_ = 0;
    std::size_t at_ = 0;
};

}  // namespace tervona::batch::workbook
