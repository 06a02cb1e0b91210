/*
 * Works out how a symbology entry turns the content into the bytes a symbol holds, and how bytes
 * read back from that symbol turn into text again. symbolTextFor chooses the road. QR entries, and
 * an index with no entry, follow the QR encoder's own choice of segment; every other entry goes
 * through the legacy code page. textOfBytes then undoes the reading that the returned SymbolText
 * records. So the same SymbolText must be passed from the first call to the second, and the read
 * text can then be set beside the content.
 */
#include "batch/verify/symbol_text.h"

#include "encode/code_page.h"
#include "encode/data_segment.h"
#include "encode/symbology_table.h"
#include "encode/utf8_text.h"

namespace tervona::verify {
namespace {

// The UTF-8 byte order mark, taken off the front of Utf8 readings so it never shows up as a
// character of the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The segment the QR encoder would build decides the reading. Only a byte-mode segment in either
// UTF-8 encoding reads as UTF-8; numeric, alphanumeric and other byte segments read one byte a
// character. questionMarks stays false, so unheld characters count as dropped.
SymbolText qrSymbolText(const std::u16string& content, int symbologyIndex) {
    const auto segment = encode::TDataSegment::FromContent(
        content, static_cast<encode::TQRCodeEncoding>(symbologyIndex));
    const bool utf8 = segment.Mode() == encode::TMode::qmByte &&
                      (segment.Encoding() == encode::qrUTF8NoBOM || segment.Encoding() == encode::qrUTF8BOM);
    return {utf8 ? ByteReading::Utf8 : ByteReading::Latin1, {}, segment.Payload(), false};
}

}  // namespace

SymbolText symbolTextFor(const std::u16string& content, int symbologyIndex, const std::string& codePage) {
    const encode::SymbologyEntry* entry = encode::symbologyEntry(symbologyIndex);
    // A missing entry (for example index -1) takes the QR road too, the same as any entry whose
    // road is Qr.
    if (!entry || entry->road == encode::SymbolRoad::Qr) return qrSymbolText(content, symbologyIndex);
    return {ByteReading::LegacyCodePage, codePage, encode::toLegacyCodePage(content, codePage), true};
}

std::u16string textOfBytes(std::string_view bytes, const SymbolText& how) {
    switch (how.reading) {
    case ByteReading::Latin1: {
        std::u16string text;
        text.reserve(bytes.size());
        // The cast through unsigned char makes byte 0xE9 become U+00E9 instead of a sign-extended
        // value.
        for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
        return text;
    }
    case ByteReading::Utf8:
        if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
        return encode::utf8ToUtf16(bytes);
    case ByteReading::LegacyCodePage:
        return encode::fromLegacyCodePage(bytes, how.codePage);
    }
    // Reached only for a reading outside the enum.
    return {};
}

}  // namespace tervona::verify
