// What a message to the operator quotes of a label's content.
#include "label/message_excerpt.h"

#include <gtest/gtest.h>

#include "tests/settings/qt_printers.h"

namespace tervona::label {
namespace {

struct ExcerptCase {
    const char* name;
    QString text;
    int characters;
    QString excerpt;
};

// Each case gives the text, the character limit and the expected excerpt. The limit counts whole
// characters, not UTF-16 units: a surrogate pair that straddles the cut is kept whole or left out
// whole. CR LF counts as one character and becomes one space. The ellipsis is appended only when
// something was cut, and empty text stays empty.
const ExcerptCase kExcerpts[] = {
    {"Short", "abc", 40, "abc"},
    {"Exact", "abcd", 4, "abcd"},
    {"Cut", "abcde", 4, "abcd…"},
    {"ChineseCountsCharacters", "一二三四五", 3, "一二三…"},
    {"LineBreaksBecomeSpaces", "a\r\nb\nc\rd", 40, "a b c d"},
    {"CrLfAtTheCutIsOneCharacter", "a\r\nb", 2, "a …"},
    {"SurrogatePairIsOneCharacter", QString::fromUtf16(u"😀😀😀"), 2, QString::fromUtf16(u"😀😀…")},
    {"SurrogatePairAtTheCutIsKeptWhole", QString::fromUtf16(u"ab😀c"), 3, QString::fromUtf16(u"ab😀…")},
    {"SurrogatePairJustBeyondTheCutIsLeftWhole", QString::fromUtf16(u"ab😀c"), 2, QString::fromUtf16(u"ab…")},
    {"Empty", "", 40, ""},
};

class MessageExcerpt : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(MessageExcerpt, KeepsTheFirstCharactersOnOneLine) {
    EXPECT_EQ(messageExcerpt(GetParam().text, GetParam().characters), GetParam().excerpt);
}

// The case's name becomes the test name, so each name must be unique and use only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MessageExcerpt, ::testing::ValuesIn(kExcerpts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::label
