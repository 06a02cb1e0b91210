// A text file's lines, decoded one at a time from its bytes: the breaks, the
// 16-bit units of UTF-16, the encoding decided once for the whole file.
#include "settings/text_lines.h"

#include "tests/settings/qt_printers.h"

#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>

namespace tervona::settings {
namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QStringList allLines(TextLines& lines) {
    QStringList all;
    for (qsizetype i = 0; i < lines.size(); ++i) all << lines.at(i);
    return all;
}

struct BreaksCase {
    const char* name;
    QString text;
    QStringList lines;
};

// The same text as a file in each encoding whose lines are split differently:
// bytes, or 16-bit units in either order.
enum class FileEncoding { Utf8, Utf16Le, Utf16Be };

QByteArray fileBytes(const QString& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Utf8) return text.toUtf8();
    const bool little = encoding == FileEncoding::Utf16Le;
    QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return (little ? hex("fffe") : hex("feff")) + QByteArray(encoder.encode(text));
}

const char* encodingName(FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf8: return "Utf8";
    case FileEncoding::Utf16Le: return "Utf16Le";
    case FileEncoding::Utf16Be: return "Utf16Be";
    }
    return "";
}

class LineBreaksTest : public ::testing::TestWithParam<std::tuple<BreaksCase, FileEncoding>> {};

TEST_P(LineBreaksTest, EndLinesAtEachKindOfBreakInEveryEncoding) {
    const auto& [c, encoding] = GetParam();
    TextLines lines(fileBytes(c.text, encoding), TextCodec());
    EXPECT_EQ(allLines(lines), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaksTest,
    ::testing::Combine(
        ::testing::Values(BreaksCase{"CrLf", u"a\r\nb"_qs, {u"a"_qs, u"b"_qs}},
                          BreaksCase{"LoneLf", u"a\nb"_qs, {u"a"_qs, u"b"_qs}},
                          BreaksCase{"LoneCr", u"a\rb"_qs, {u"a"_qs, u"b"_qs}},
                          BreaksCase{"LfCrIsTwoBreaks", u"a\n\rb"_qs, {u"a"_qs, u""_qs, u"b"_qs}},
                          BreaksCase{"FinalBreakAddsNoLine", u"a\r\nb\r\n"_qs, {u"a"_qs, u"b"_qs}},
                          BreaksCase{"EmptyLineInsideIsALine", u"a\r\n\r\nb"_qs, {u"a"_qs, u""_qs, u"b"_qs}},
                          BreaksCase{"OnlyABreakIsOneEmptyLine", u"\r\n"_qs, {u""_qs}},
                          BreaksCase{"BlanksAreKept", u" a \t\n"_qs, {u" a \t"_qs}},
                          BreaksCase{"EmptyTextHasNoLines", u""_qs, {}},
                          // 上 is U+4E0A and ഊ U+0D0A: in UTF-16 a byte of
                          // each looks like a break but is not one.
                          BreaksCase{"UnitsThatHoldBreakBytes", u"上下\naഊb"_qs, {u"上下"_qs, u"aഊb"_qs}},
                          // Only the file's own mark is taken off.
                          BreaksCase{"MarkCharacterInsideIsKept", u"a\n\uFEFFb"_qs, {u"a"_qs, u"\uFEFFb"_qs}}),
        ::testing::Values(FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + encodingName(std::get<1>(info.param));
    });

struct LegacyCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

class LegacyLinesTest : public ::testing::TestWithParam<LegacyCase> {};

// Read a line at a time, a file in the legacy code page gives what it gives
// read whole.
TEST_P(LegacyLinesTest, GiveTheLinesOfTheWholeFileDecoded) {
    const LegacyCase& c = GetParam();
    TextLines lines(c.bytes, TextCodec());
    EXPECT_EQ(allLines(lines), c.lines);
    EXPECT_EQ(allLines(lines).join(u'\n'), TextCodec().decode(c.bytes).text.chopped(c.bytes.endsWith('\n')));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LegacyLinesTest,
    ::testing::Values(LegacyCase{"GbkLines", hex("b6fe ceac c2eb 0d0a c4da c8dd 0a"), {u"二维码"_qs, u"内容"_qs}},
                      LegacyCase{"LeadByteBeforeABreak", hex("41 b1 0d0a 42"), {u"A\uFFFD"_qs, u"B"_qs}},
                      LegacyCase{"ByteThatStartsNoCharacter", hex("ff 0a c4da"), {u"\uFFFD"_qs, u"内"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

// UTF-8 is checked over the whole file, however long, not over its first part.
TEST(TextLines, OneByteThatIsNotUtf8FarIntoTheFileMakesItLegacy) {
    const QByteArray ascii = QByteArray("ABC0000000000001\n").repeated(10000);
    TextLines lines(ascii + hex("c4da"), TextCodec());
    ASSERT_EQ(lines.size(), 10001);
    EXPECT_EQ(lines.at(10000), u"内"_qs);
    const QByteArray bytes = ascii + hex("c4da");
    EXPECT_EQ(encode::textEncodingOf(std::string_view(bytes.data(), std::size_t(bytes.size()))),
              encode::TextEncoding::LegacyCodePage);
}

TEST(TextLines, ALongLineWithoutBreaksStaysUtf8) {
    const QString longLine = u"标"_qs.repeated(40000);  // 120,000 bytes, no break
    TextLines lines((longLine + u"\n签"_qs).toUtf8(), TextCodec());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), longLine);
    EXPECT_EQ(lines.at(1), u"签"_qs);
}

TEST(TextLines, AreReadInAnyOrder) {
    TextLines lines(QByteArray("one\r\ntwo\rthree\nfour"), TextCodec());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(2), u"three"_qs);
    EXPECT_EQ(lines.at(0), u"one"_qs);
    EXPECT_EQ(lines.at(3), u"four"_qs);
    EXPECT_EQ(lines.at(1), u"two"_qs);
}

TEST(TextLines, ALastOddByteOfUtf16IsAReplacementCharacter) {
    TextLines lines(hex("fffe 4100 0a00 42"), TextCodec());
    EXPECT_EQ(allLines(lines), (QStringList{u"A"_qs, u"\uFFFD"_qs}));
}

TEST(TextLines, AnUnknownLegacyCodePageFailsWhenTheFileIsOpened) {
    EXPECT_THROW(TextLines(hex("c4da"), TextCodec("NO-SUCH-CODE-PAGE")), std::invalid_argument);
    TextLines utf8(QByteArray("plain"), TextCodec("NO-SUCH-CODE-PAGE"));  // UTF-8 needs no code page
    EXPECT_EQ(utf8.at(0), u"plain"_qs);
}

TEST(TextLines, AFileOfOnlyAMarkHasNoLines) {
    EXPECT_EQ(TextLines(hex("efbbbf"), TextCodec()).size(), 0);
    EXPECT_EQ(TextLines(hex("feff"), TextCodec()).size(), 0);
}

}  // namespace
}  // namespace tervona::settings
