#include "encode/code_page.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tervona::encode {
namespace {

struct CodePageCase {
    const char* name;
    std::u16string text;
    std::string codePage;
    std::string bytes;
};

const CodePageCase kCases[] = {
    {"Ascii", u"ABC 123", "GBK", "ABC 123"},
    {"Chinese", u"中文", "GBK", "\xD6\xD0\xCE\xC4"},
    {"ChineseInBig5", u"中", "BIG5", "\xA4\xA4"},
    {"NotInGbkBecomesQuestionMark", u"aกb", "GBK", "a?b"},
    {"PairOutsideTheBmpIsOneQuestionMark", u"x\U0001F600y", "GBK", "x?y"},
    {"LoneSurrogate", std::u16string{u'a', char16_t(0xD800), u'b'}, "GBK", "a?b"},
    {"Latin1", u"Grüße", "ISO-8859-1", "Gr\xFC\xDF" "e"},
    {"Empty", u"", "GBK", ""},
    {"LineBreaks", u"1\r\n2", "GBK", "1\r\n2"},
};

class CodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePage, ConvertsWithQuestionMarksForTheUnrepresentable) {
    EXPECT_EQ(toLegacyCodePage(GetParam().text, GetParam().codePage), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageErrors, UnknownCodePageIsRefused) {
    EXPECT_THROW(toLegacyCodePage(u"x", "NO-SUCH-PAGE"), std::invalid_argument);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string codePage;
    std::string text;
};

const DecodeCase kDecodeCases[] = {
    {"Chinese", "\xD6\xD0\xCE\xC4", "GBK", "中文"},
    {"Big5", "\xA4\xA4", "BIG5", "中"},
    {"Latin1", "Gr\xFC\xDF" "e", "ISO-8859-1", "Grüße"},
    {"InvalidByteBecomesReplacement", "a\xFF" "b", "GBK", "a\xEF\xBF\xBD" "b"},
    {"CutOffCharacterAtTheEnd", "a\xD6", "GBK", "a\xEF\xBF\xBD"},
    {"Empty", "", "GBK", ""},
};

class LegacyDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LegacyDecode, GivesUtf8WithReplacementsForInvalidBytes) {
    EXPECT_EQ(legacyCodePageToUtf8(GetParam().bytes, GetParam().codePage), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LegacyDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LegacyDecodeErrors, UnknownCodePageIsRefused) {
    EXPECT_THROW(legacyCodePageToUtf8("x", "NO-SUCH-PAGE"), std::invalid_argument);
}

}  // namespace
}  // namespace tervona::encode
