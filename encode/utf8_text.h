#pragma once

#include <string>
#include <string_view>

namespace tervona::encode {

// Standard UTF-8 of UTF-16 text; a surrogate pair gives four bytes and an
// unpaired surrogate, which has no UTF-8 form, gives U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
void appendUtf16AsUtf8(std::u16string_view text, std::string& out);

// UTF-16 code units of UTF-8 bytes; every byte that doesn't belong to a
// well-formed sequence gives U+FFFD.
std::u16string utf8ToUtf16(std::string_view bytes);

// Whether every byte belongs to a well-formed sequence: no overlong form, no
// surrogate, nothing above U+10FFFF, nothing cut short. Text files are taken
// for UTF-8 by this test.
bool isWellFormedUtf8(std::string_view bytes);

}  // namespace tervona::encode
