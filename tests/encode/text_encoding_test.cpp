// The one decoder of text files: byte order marks, UTF-16 in both byte
// orders, the UTF-8 test and the legacy code page.
#include "encode/text_encoding.h"
#include "encode/utf8_text.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tervona::encode {
namespace {

// bytes is the whole file, encoding is what textEncodingOf must report for it, and text is the
// expected decoding written as UTF-8.
struct DecodingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string text;  // UTF-8
};

// 中 is E4 B8 AD in UTF-8, 4E2D in UTF-16, D6D0 in GBK; U+FFFD is EF BF BD.
const DecodingCase kCases[] = {
    {"Utf8Mark", "\xEF\xBB\xBF\xE4\xB8\xAD", TextEncoding::Utf8WithMark, "\xE4\xB8\xAD"},
    {"Utf16LittleEndianMark", std::string("\xFF\xFE\x2D\x4E" "A\0", 6), TextEncoding::Utf16LeWithMark,
     "\xE4\xB8\xAD" "A"},
    {"Utf16BigEndianMark", std::string("\xFE\xFF\x4E\x2D\0A", 6), TextEncoding::Utf16BeWithMark,
     "\xE4\xB8\xAD" "A"},
    {"Utf16LittleEndianOddLastByte", std::string("\xFF\xFE" "A\0B", 5), TextEncoding::Utf16LeWithMark,
     "A\xEF\xBF\xBD"},
    {"Utf16BigEndianOddLastByte", std::string("\xFE\xFF\0AB", 5), TextEncoding::Utf16BeWithMark,
     "A\xEF\xBF\xBD"},
    {"MarkOnly", "\xFE\xFF", TextEncoding::Utf16BeWithMark, ""},
    {"ASecondMarkIsText", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", TextEncoding::Utf8WithMark, "\xEF\xBB\xBF" "a"},
    {"Utf8MarkThenAByteThatIsNotUtf8", "\xEF\xBB\xBF" "a\xFF", TextEncoding::Utf8WithMark, "a\xEF\xBF\xBD"},
    {"WellFormedUtf8", "a\r\n\xE4\xB8\xAD", TextEncoding::Utf8, "a\r\n\xE4\xB8\xAD"},
    {"Empty", "", TextEncoding::Utf8, ""},
    {"Gbk", "\xD6\xD0" "A", TextEncoding::LegacyCodePage, "\xE4\xB8\xAD" "A"},
    {"AByteThatStartsNoCharacter", "\xFF" "A", TextEncoding::LegacyCodePage, "\xEF\xBF\xBD" "A"},
};

class TextDecoding : public ::testing::TestWithParam<DecodingCase> {};

// Three routes must agree: detecting the encoding, decoding the whole file, and decoding the body
// after removing only the detected mark.
TEST_P(TextDecoding, FollowsTheMarkThenUtf8ThenTheLegacyCodePage) {
    const DecodingCase& row = GetParam();
    EXPECT_EQ(textEncodingOf(row.bytes), row.encoding);
    // "GBK" names the legacy code page, used only when the bytes carry no mark and are not
    // well-formed UTF-8.
    EXPECT_EQ(decodeTextAsUtf8(row.bytes, "GBK"), row.text);
    // For the Utf8 and LegacyCodePage cases the mark must be empty, or the Empty and Gbk rows
    // would lose bytes. Only one mark is removed, which is why ASecondMarkIsText keeps EF BB BF as
    // text. In MarkOnly the body is empty.
    const std::string_view body = std::string_view(row.bytes).substr(byteOrderMark(row.encoding).size());
    EXPECT_EQ(utf16ToUtf8(decodeTextBody(body, row.encoding, "GBK")), row.text);
}

INSTANTIATE_TEST_SUITE_P(Files, TextDecoding, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An unknown code page name is harmless for well-formed UTF-8, because it is never looked up. It
// throws std::invalid_argument as soon as the legacy route is taken, even for an empty body.
TEST(TextDecoding, OnlyTextThatIsNotUtf8NeedsTheLegacyCodePage) {
    EXPECT_EQ(decodeTextAsUtf8("\xE4\xB8\xAD", "NO-SUCH"), "\xE4\xB8\xAD");
    EXPECT_THROW(decodeTextAsUtf8("\xD6\xD0", "NO-SUCH"), std::invalid_argument);
    EXPECT_THROW(decodeTextBody("", TextEncoding::LegacyCodePage, "NO-SUCH"), std::invalid_argument);
}

}  // namespace
}  // namespace tervona::encode
