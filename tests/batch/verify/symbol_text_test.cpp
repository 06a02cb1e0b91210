// What each symbology entry puts into its symbol, and how the bytes a reader
// finds turn back into text.
#include "batch/verify/symbol_text.h"

#include <gtest/gtest.h>

namespace tervona::verify {
namespace {

struct TextCase {
    const char* name;
    int entry;
    std::u16string content;
    std::string carried;
    std::u16string readBack;  // the carried bytes as text again
};

const TextCase kCases[] = {
    {"AutoDigits", 0, u"12345", "12345", u"12345"},
    {"AutoLatin1", 0, u"Grüße", "Gr\xFC\xDF" "e", u"Grüße"},
    {"AutoChineseWritesTheMark", 0, u"中", "\xEF\xBB\xBF\xE4\xB8\xAD", u"中"},
    {"NumericDropsLetters", 1, u"A1B2", "12", u"12"},
    {"AlphanumericDropsLowerCase", 2, u"abC1", "C1", u"C1"},
    {"Iso88591DropsChinese", 3, u"中A", "A", u"A"},
    {"Utf8WritingTheMark", 4, u"中", "\xEF\xBB\xBF\xE4\xB8\xAD", u"中"},
    {"Utf8WithoutTheMark", 5, u"中", "\xE4\xB8\xAD", u"中"},
    {"NoEntryCarriesNothing", -1, u"abc", "", u""},
    {"ZintGbk", 6, u"中文 A", "\xD6\xD0\xCE\xC4 A", u"中文 A"},
    {"ZintQuestionMarks", 7, u"aกb", "a?b", u"a?b"},
};

class EntryText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EntryText, CarriesTheBytesOfItsEncodingAndReadsThemBack) {
    const TextCase& c = GetParam();
    const SymbolText how = symbolTextFor(c.content, c.entry, "GBK");
    EXPECT_EQ(how.carried, c.carried);
    EXPECT_EQ(textOfBytes(how.carried, how), c.readBack);
    EXPECT_EQ(how.questionMarks, c.entry >= 6);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBackBytes, AByteOrderMarkIsNoPartOfUtf8Text) {
    const SymbolText utf8{ByteReading::Utf8, {}, {}, false};
    EXPECT_EQ(textOfBytes("\xEF\xBB\xBF" "abc", utf8), u"abc");
    EXPECT_EQ(textOfBytes("abc", utf8), u"abc");
    EXPECT_EQ(textOfBytes("a\xFF", utf8), u"a\uFFFD");
}

TEST(ReadBackBytes, Latin1BytesAboveAsciiAreTheirOwnCharacters) {
    const SymbolText latin1{ByteReading::Latin1, {}, {}, false};
    EXPECT_EQ(textOfBytes("\xE9\xFF\x80", latin1), u"\u00E9\u00FF\u0080");
    // A byte order mark in a Latin-1 symbol is three characters of text.
    EXPECT_EQ(textOfBytes("\xEF\xBB\xBF", latin1), u"\u00EF\u00BB\u00BF");
}

}  // namespace
}  // namespace tervona::verify
