/*
 * Works out how a text file is encoded and decodes it. textEncodingOf looks for a byte order mark
 * first, and without one tests whether the bytes are well-formed UTF-8; decodeTextBody then
 * decodes the bytes after the mark into UTF-16. decodeTextAsUtf8 chains these steps for a whole
 * file and skips UTF-16 wherever the bytes can go straight to UTF-8.
 */
#include "encode/text_encoding.h"

#include <stdexcept>

#include "encode/code_page.h"
#include "encode/utf8_text.h"

namespace tervona::encode {
namespace {

struct ByteOrderMark {
    std::string_view bytes;
    TextEncoding encoding;
};

// Tested in this order: FF FE must not be taken for the start of anything else.
constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", TextEncoding::Utf8WithMark},
    {"\xFF\xFE", TextEncoding::Utf16LeWithMark},
    {"\xFE\xFF", TextEncoding::Utf16BeWithMark},
};

// Pairs of bytes make one 16-bit unit. In little-endian, the bytes 41 00 give U+0041; in
// big-endian, 00 41 give the same unit. Surrogates are passed through unchecked.
std::u16string fromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    // Half a unit is a byte that does not decode.
    if (bytes.size() % 2 != 0) units.push_back(u'\uFFFD');
    return units;
}

}  // namespace

TextEncoding textEncodingOf(std::string_view bytes) {
    for (const ByteOrderMark& mark : kMarks) {
        if (bytes.starts_with(mark.bytes)) return mark.encoding;
    }
    // Without a mark, the whole byte string is scanned; one ill-formed sequence is enough to make
    // it the legacy code page.
    return isWellFormedUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::LegacyCodePage;
}

std::string_view byteOrderMark(TextEncoding encoding) {
    for (const ByteOrderMark& mark : kMarks) {
        if (mark.encoding == encoding) return mark.bytes;
    }
    // Utf8 and LegacyCodePage have no entry in kMarks.
    return {};
}

bool isUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LeWithMark || encoding == TextEncoding::Utf16BeWithMark;
}

std::u16string decodeTextBody(std::string_view body, TextEncoding encoding,
                              const std::string& legacyCodePage) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark: return utf8ToUtf16(body);
    case TextEncoding::Utf16LeWithMark: return fromUtf16(body, false);
    case TextEncoding::Utf16BeWithMark: return fromUtf16(body, true);
    case TextEncoding::LegacyCodePage: return fromLegacyCodePage(body, legacyCodePage);
    }
    // Reached only by a TextEncoding value outside its enumerators.
    throw std::logic_error("unknown text encoding");
}

std::string decodeTextAsUtf8(std::string_view bytes, const std::string& legacyCodePage) {
    const TextEncoding encoding = textEncodingOf(bytes);
    // Skips zero bytes when the encoding has no mark.
    const std::string_view body = bytes.substr(byteOrderMark(encoding).size());
    // Well-formed UTF-8 is its own text.
    if (encoding == TextEncoding::Utf8) return std::string(body);
    if (encoding == TextEncoding::LegacyCodePage) return legacyCodePageToUtf8(body, legacyCodePage);
    // Covers UTF-8 with a mark and both UTF-16 forms. The detour through UTF-16 replaces the bad
    // bytes of a marked but ill-formed UTF-8 body with U+FFFD, so the result is well-formed UTF-8.
    return utf16ToUtf8(decodeTextBody(body, encoding, legacyCodePage));
}

}  // namespace tervona::encode
