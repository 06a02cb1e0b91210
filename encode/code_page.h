#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tervona::encode {

// Converts UTF-16 text to a legacy single- or double-byte code page (the
// stand-in for the ANSI code page, "GBK" by default) with iconv. A character
// the code page cannot represent becomes "?", as does a lone surrogate.
// Throws std::invalid_argument when iconv does not know the code page, and
// when the code page does not keep every ASCII character as its one byte
// (UTF-16, UTF-32 and UTF-7 are refused).
std::string toLegacyCodePage(std::u16string_view text, const std::string& codePage);

// The same conversion, but nothing when any character (or a lone surrogate)
// has no representation in the code page, so that a file is never written
// with characters silently replaced.
std::optional<std::string> toLegacyCodePageExactly(std::u16string_view text,
                                                   const std::string& codePage);

// Bytes in the code page as UTF-8 text; each byte that does not start a
// character of the code page becomes U+FFFD. Throws std::invalid_argument when
// iconv does not know the code page.
std::string legacyCodePageToUtf8(std::string_view bytes, const std::string& codePage);

// The text of bytes in a legacy code page (UTF-16); a byte that begins no character becomes U+FFFD. Throws
// std::invalid_argument when iconv does not know the code page.
std::u16string fromLegacyCodePage(std::string_view bytes, const std::string& codePage);

}  // namespace tervona::encode
