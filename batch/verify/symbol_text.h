#pragma once

#include <string>
#include <string_view>

namespace tervona::verify {

// How the bytes a reader finds in a symbol turn back into text: the way the
// entry turned the content into bytes, undone.
enum class ByteReading {
    Latin1,          // numeric, alphanumeric and ISO-8859-1 data: one byte a character
    Utf8,            // UTF-8, a leading byte order mark not part of the text
    LegacyCodePage,  // the zint entries: the legacy code page
};

struct SymbolText {
    ByteReading reading = ByteReading::Latin1;
    std::string codePage;   // for ByteReading::LegacyCodePage
    std::string carried;    // the bytes the symbol holds for the content
    bool questionMarks = false;  // unrepresentable characters became "?" (else dropped)
};

// What the entry of the symbology list puts into the symbol for `content`:
// the QR entries (and -1, no entry) as the QR encoder chooses mode and
// encoding, the zint entries in `codePage`.
SymbolText symbolTextFor(const std::u16string& content, int symbologyIndex, const std::string& codePage);

// The text of bytes read from a symbol made as `how` says; bytes that are no
// character of the reading become U+FFFD.
std::u16string textOfBytes(std::string_view bytes, const SymbolText& how);

}  // namespace tervona::verify
