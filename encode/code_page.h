#pragma once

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

}  // namespace tervona::encode
