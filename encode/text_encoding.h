#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tervona::encode {

// How the bytes of a text file the program reads (the content memo, batch
// text and CSV files, the output folder policy) are encoded. Files with a
// byte order mark keep it; files without one are UTF-8 when their bytes are
// well-formed UTF-8, otherwise the legacy multi-byte code page (GBK unless
// configured otherwise).
enum class TextEncoding { Utf8, Utf8WithMark, Utf16LeWithMark, Utf16BeWithMark, LegacyCodePage };

// The encoding of a file's bytes, decided without decoding them, so that a
// long file can be decoded a line at a time. FF FE is UTF-16 LE, FE FF
// UTF-16 BE, EF BB BF UTF-8; without a mark, the UTF-8 test decides.
TextEncoding textEncodingOf(std::string_view bytes);

// The byte order mark that starts a file in `encoding` (empty for UTF-8
// without mark and for the legacy code page).
std::string_view byteOrderMark(TextEncoding encoding);

// Whether `encoding` counts its text in 16-bit units.
bool isUtf16(TextEncoding encoding);

// `body` (the bytes after the byte order mark) as UTF-16 text in `encoding`,
// line breaks as they stand; a U+FEFF inside the text stays. Every byte that
// does not decode becomes U+FFFD, a last odd byte of UTF-16 too. Throws
// std::invalid_argument when the legacy code page is unknown to the system
// (only asked for text that is not UTF-8).
std::u16string decodeTextBody(std::string_view body, TextEncoding encoding,
                              const std::string& legacyCodePage);

// A whole file's text as UTF-8, its byte order mark taken off, decoded as
// decodeTextBody decodes it.
std::string decodeTextAsUtf8(std::string_view bytes, const std::string& legacyCodePage);

}  // namespace tervona::encode
