/*
 * Tests the UTF-8 and UTF-16 helpers. Well-formed cases must pass isWellFormedUtf8 and convert
 * both ways without loss, including a kept byte order mark and an embedded NUL. Malformed input in
 * either direction gets one U+FFFD for each bad byte or unpaired surrogate. A final list gives
 * byte sequences that isWellFormedUtf8 must reject.
 */
#include <gtest/gtest.h>

#include <string>

#include "encode/utf8_text.h"

namespace tervona::encode {
namespace {

// One text given in both forms; the std::string and std::u16string lengths keep embedded NULs.
struct TextCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Prints a case by its name in failure messages.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class WellFormedText : public ::testing::TestWithParam<TextCase> {};

INSTANTIATE_TEST_SUITE_P(
    Both, WellFormedText,
    ::testing::Values(TextCase{"ascii_and_line_ends", "A1\r\nz", u"A1\r\nz"},
                      TextCase{"latin1", "\xC3\xA9", u"\u00E9"},
                      TextCase{"chinese", "\xE4\xB8\xAD\xE6\x96\x87", u"中文"},
                      TextCase{"outside_the_bmp", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      TextCase{"byte_order_mark_is_kept", "\xEF\xBB\xBFx", u"\uFEFFx"},
                      TextCase{"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(WellFormedText, ConvertsBothWays) {
    EXPECT_TRUE(isWellFormedUtf8(GetParam().utf8));
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

// Replacement is per byte, not per sequence: the truncated E4 B8 gives two U+FFFD, and the encoded
// surrogate ED A0 80 gives three. A lone UTF-16 surrogate, high or low, becomes EF BF BD.
TEST(MalformedText, EveryStrayByteBecomesOneReplacementCharacter) {
    EXPECT_EQ(utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(utf8ToUtf16("\xE4\xB8"), u"\uFFFD\uFFFD");         // cut short
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");         // overlong
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");           // unpaired surrogate
    EXPECT_EQ(utf16ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
}

// A byte sequence that is not UTF-8 under the UTF-8 standard's rules.
struct MalformedCase {
    const char* name;
    std::string bytes;
};

class MalformedUtf8 : public ::testing::TestWithParam<MalformedCase> {};

// What decides that a text file is not UTF-8 and is read in the legacy code page.
TEST_P(MalformedUtf8, IsNotWellFormed) { EXPECT_FALSE(isWellFormedUtf8(GetParam().bytes)); }

// Covers each rule: C4 is followed by DA, which is not a continuation byte (80 to BF); C0 AF and
// E0 80 AF are overlong; ED A0 80 encodes a surrogate; F4 90 80 80 lies above U+10FFFF; F5 can
// never start a sequence.
INSTANTIATE_TEST_SUITE_P(
    Bytes, MalformedUtf8,
    ::testing::Values(MalformedCase{"stray_byte", "a\xFF"}, MalformedCase{"cut_short", "\xE4\xB8"},
                      MalformedCase{"lead_before_ascii", "\xC4\xDA" "A"},
                      MalformedCase{"overlong_two_bytes", "\xC0\xAF"},
                      MalformedCase{"overlong_three_bytes", "\xE0\x80\xAF"},
                      MalformedCase{"surrogate", "\xED\xA0\x80"},
                      MalformedCase{"above_u10ffff", "\xF4\x90\x80\x80"},
                      MalformedCase{"lead_f5", "\xF5\x80\x80\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::encode
