#pragma once

#include <string>
#include <string_view>

namespace tervona::encode {

// Converts UTF-16 text to a legacy single- or double-byte code page (the
// stand-in for the ANSI code page, "GBK" by default) with iconv. A character
// the code page cannot represent becomes "?", as does a lone surrogate.
// Throws std::invalid_argument when iconv does not know the code page.
std::string toLegacyCodePage(std::u16string_view text, const std::string& codePage);

// The text of bytes in a legacy code page (UTF-16, as the code page's bytes
// read back); a byte that begins no character becomes U+FFFD. Throws
// std::invalid_argument when iconv does not know the code page.
std::u16string fromLegacyCodePage(std::string_view bytes, const std::string& codePage);

}  // namespace tervona::encode
