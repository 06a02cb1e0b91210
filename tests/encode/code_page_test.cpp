/*
 * Tests conversion between UTF-16 text and legacy code-page bytes. toLegacyCodePage writes '?' for
 * each character the page lacks, and fromLegacyCodePage and legacyCodePageToUtf8 turn bytes that
 * decode to nothing into U+FFFD. All three throw std::invalid_argument for an unknown page. Pages
 * that alter ASCII must be refused by name, while the pages offered keep ASCII byte for byte.
 */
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

// A character outside the BMP is a surrogate pair yet gives one '?'. A lone surrogate also gives
// one, and CR LF passes through unchanged.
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
    // Both directions throw for an unknown page rather than returning an empty string.
    EXPECT_THROW(toLegacyCodePage(u"x", "NO-SUCH-PAGE"), std::invalid_argument);
    EXPECT_THROW(fromLegacyCodePage("x", "NO-SUCH-PAGE"), std::invalid_argument);
}

// Reading bytes back: what a scanner's bytes mean in the code page.
struct ReadBackCase {
    const char* name;
    std::string bytes;
    std::string codePage;
    std::u16string text;
};

// A '?' in the bytes reads as itself. A byte that starts no character and a lead byte cut off at
// the end each give one U+FFFD. Long, at 600 bytes, checks the replacements across more than one
// buffer.
const ReadBackCase kReadBackCases[] = {
    {"Ascii", "ABC 123", "GBK", u"ABC 123"},
    {"Chinese", "\xD6\xD0\xCE\xC4", "GBK", u"中文"},
    {"Big5", "\xA4\xA4", "BIG5", u"中"},
    {"Latin1", "Gr\xFC\xDF" "e", "ISO-8859-1", u"Grüße"},
    {"QuestionMarkStays", "a?b", "GBK", u"a?b"},
    {"ByteThatStartsNothing", "a\xFF" "b", "GBK", u"a\uFFFD" "b"},
    {"CutOffPairAtTheEnd", "a\xD6", "GBK", u"a\uFFFD"},
    {"LineBreaks", "1\r\n2", "GBK", u"1\r\n2"},
    {"Empty", "", "GBK", u""},
    // Longer than one conversion buffer.
    {"Long", std::string(600, '\xFF'), "GBK", std::u16string(600, u'\uFFFD')},
};

class CodePageReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(CodePageReadBack, GivesTheCharactersOfTheBytes) {
    EXPECT_EQ(fromLegacyCodePage(GetParam().bytes, GetParam().codePage), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageReadBack, ::testing::ValuesIn(kReadBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageReadBack, LongChineseTextSurvivesTheRoundTrip) {
    std::u16string text;
    for (int i = 0; i < 500; ++i) text += u"中文内容，";
    // 500 repeats make 2500 characters, which must come back from GBK unchanged, so no character
    // may be split between buffers.
    EXPECT_EQ(fromLegacyCodePage(toLegacyCodePage(text, "GBK"), "GBK"), text);
}

// Code pages that widen ASCII or put a byte order mark before each character
// would corrupt every zint symbol; they are refused with their name.
class CodePageWithoutAscii : public ::testing::TestWithParam<const char*> {};

TEST_P(CodePageWithoutAscii, IsRefusedNamingTheCodePage) {
    try {
        // Must throw; returning reaches FAIL. The message must name both the page and ASCII.
        toLegacyCodePage(u"AB", GetParam());
        FAIL() << GetParam() << " was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("ASCII"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageWithoutAscii,
                         ::testing::Values("UTF-16", "UTF-16LE", "UTF-32", "UCS-2", "UTF-7"),
                         [](const auto& info) {
                             // Replaces each '-' with '_', since gtest test names take only
                             // letters, digits and underscores.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// Every code page the unit window offers keeps ASCII.
class OfferedCodePage : public ::testing::TestWithParam<const char*> {};

TEST_P(OfferedCodePage, KeepsAsciiAsItIs) {
    // Letters, digits, space, tilde and CR LF must come out as the same bytes.
    EXPECT_EQ(toLegacyCodePage(u"Az09 ~\r\n", GetParam()), "Az09 ~\r\n");
}

INSTANTIATE_TEST_SUITE_P(CodePages, OfferedCodePage,
                         ::testing::Values("GBK", "GB18030", "BIG5", "BIG5-HKSCS", "SHIFT_JIS",
                                           "EUC-KR", "CP1252", "ISO-8859-1"),
                         [](const auto& info) {
                             // Replaces each '-' with '_', since gtest test names take only
                             // letters, digits and underscores.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string codePage;
    // UTF-8, so a replacement appears as its UTF-8 encoding.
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
    // Throws for an unknown page, like the other two conversions.
    EXPECT_THROW(legacyCodePageToUtf8("x", "NO-SUCH-PAGE"), std::invalid_argument);
}

}  // namespace
}  // namespace tervona::encode
