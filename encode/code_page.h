#pragma once

#include <string>
#include <string_view>

namespace tervona::encode {

// Converts UTF-16 text to a legacy single- or double-byte code page (the
// stand-in for the ANSI code page, "GBK" by default) with iconv. A character
// the code page cannot represent becomes "?", as does a lone surrogate.
// Throws std::invalid_argument when iconv does not know the code page.
std::string toLegacyCodePage(std::u16string_view text, const std::string& codePage);

// UTF-8 of text in a legacy code page, through iconv. A byte that does not
// begin a valid character of the code page becomes U+FFFD.
// Throws std::invalid_argument when iconv does not know the code page.
std::string legacyCodePageToUtf8(std::string_view bytes, const std::string& codePage);

}  // namespace tervona::encode
