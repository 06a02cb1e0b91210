/*
 * Tests how TextCodec recognises the encoding of a byte array and encodes text back into it, and
 * the file readers built on it. Each round-trip row gives the bytes on disk, the encoding and text
 * that decode must find, and the bytes that encode must write for that text. Line ends come out of
 * decode as LF and go back as CRLF. Other tests cover text the legacy code page cannot hold, bytes
 * it cannot read, a chosen or unknown code page, readTextFile's size limit, and how readFileBytes
 * tells a missing path from an unreadable one.
 */
#include "settings/text_codec.h"
#include "settings/text_file.h"

#include "tests/settings/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervona::settings {
namespace {

using encode::TextEncoding;

// QByteArray::fromHex skips characters that are not hex digits, so the tables can group bytes with
// spaces.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

struct CodecCase {
    const char* name;
    QByteArray file;         // the bytes found on disk
    TextEncoding encoding;   // recognised when read
    QString text;            // the memo's text after reading
    QByteArray writtenBack;  // the bytes written for that text in that encoding
};

// 二维码 / 内容 in the common encodings; GBK: B6FE CEAC C2EB, C4DA C8DD.
const CodecCase kCases[] = {
    {"Utf8WithMark", hex("efbbbf") + "A\r\n" + QByteArray("二维码"), TextEncoding::Utf8WithMark,
     u"A\n二维码"_qs, hex("efbbbf") + "A\r\n" + QByteArray("二维码")},
    {"Utf16LeWithMark", hex("fffe 4100 0d00 0a00 8c4e"), TextEncoding::Utf16LeWithMark,
     u"A\n二"_qs, hex("fffe 4100 0d00 0a00 8c4e")},
    {"Utf16BeWithMark", hex("feff 0041 000d 000a 4e8c"), TextEncoding::Utf16BeWithMark,
     u"A\n二"_qs, hex("feff 0041 000d 000a 4e8c")},
    {"ValidUtf8WithoutMark", QByteArray("内容\r\nABC"), TextEncoding::Utf8, u"内容\nABC"_qs,
     QByteArray("内容\r\nABC")},
    {"GbkWithoutMark", hex("b6fe ceac c2eb 0d0a c4da c8dd"), TextEncoding::LegacyCodePage,
     u"二维码\n内容"_qs, hex("b6fe ceac c2eb 0d0a c4da c8dd")},
    {"LfOnlyUtf8", QByteArray("a\nb\n"), TextEncoding::Utf8, u"a\nb\n"_qs,
     QByteArray("a\r\nb\r\n")},
    {"LfOnlyGbk", hex("c4da0ac8dd"), TextEncoding::LegacyCodePage, u"内\n容"_qs,
     hex("c4da0d0ac8dd")},
    {"LfOnlyUtf16Le", hex("fffe 6100 0a00 6200"), TextEncoding::Utf16LeWithMark, u"a\nb"_qs,
     hex("fffe 6100 0d00 0a00 6200")},
    {"LoneCarriageReturns", QByteArray("a\rb\r\r\nc"), TextEncoding::Utf8, u"a\nb\n\nc"_qs,
     QByteArray("a\r\nb\r\n\r\nc")},
    {"EmptyFile", QByteArray(), TextEncoding::Utf8, QString(), QByteArray()},
    {"MarkOnly", hex("efbbbf"), TextEncoding::Utf8WithMark, QString(), hex("efbbbf")},
    {"Utf16MarkOnly", hex("feff"), TextEncoding::Utf16BeWithMark, QString(), hex("feff")},
};

class TextCodecRoundTrip : public ::testing::TestWithParam<CodecCase> {};

TEST_P(TextCodecRoundTrip, ReadsTextAndEncodingAndWritesBackWithCrLf) {
    const CodecCase& row = GetParam();
    const TextCodec codec;
    const DecodedText read = codec.decode(row.file);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(read.text, row.text);
    // Encoding with the encoding decode found keeps a file's mark and code page. LfOnlyUtf8's
    // "a\nb\n" goes back as a\r\nb\r\n. LoneCarriageReturns' CR, CR and CRLF each become one LF
    // and leave as CRLF.
    const std::optional<QByteArray> written = codec.encode(read.text, read.encoding);
    ASSERT_TRUE(written.has_value());
    // Both sides are compared as spaced hex so a failure prints readable bytes.
    EXPECT_EQ(written->toHex(' '), row.writtenBack.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Files, TextCodecRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnencodableCase {
    const char* name;
    QString text;
};

class UnencodableText : public ::testing::TestWithParam<UnencodableCase> {};

// A character the code page lacks is never replaced silently: the caller decides.
TEST_P(UnencodableText, GivesNothingInTheLegacyCodePageButEncodesInUtf8) {
    const TextCodec codec;
    // nullopt rather than a substituted character. Even U+FFFD counts as missing from the code
    // page, so the replacement marks decode puts in text cannot be written back as if they were
    // characters.
    EXPECT_EQ(codec.encode(GetParam().text, TextEncoding::LegacyCodePage), std::nullopt);
    // The same text always encodes in UTF-8, which gives the caller somewhere to go when the code
    // page fails.
    EXPECT_EQ(codec.encode(GetParam().text, TextEncoding::Utf8), GetParam().text.toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnencodableText,
    ::testing::Values(UnencodableCase{"Emoji", u"A😀内"_qs}, UnencodableCase{"Thai", u"กข"_qs},
                      UnencodableCase{"ReplacementCharacter", u"caf\uFFFD"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextCodec, BytesTheLegacyCodePageCannotReadBecomeReplacementCharacters) {
    // Bytes that are not valid UTF-8 send the decode to the legacy code page. There each byte
    // without a character becomes one U+FFFD: \xE9 and \xFF give one each, and the space and '!'
    // stay as they are.
    const DecodedText read = TextCodec().decode(QByteArray("caf\xE9 \xFF!"));
    EXPECT_EQ(read.encoding, TextEncoding::LegacyCodePage);
    EXPECT_EQ(read.text, u"caf\uFFFD \uFFFD!"_qs);
}

TEST(TextCodec, InvalidUtf8WithoutMarkIsNotMistakenForUtf8) {
    // A lone UTF-8 lead byte followed by ASCII is valid GBK only.
    const TextCodec codec;
    const DecodedText read = codec.decode(hex("c4da 41"));
    EXPECT_EQ(read.encoding, TextEncoding::LegacyCodePage);
    EXPECT_EQ(read.text, u"内A"_qs);
}

TEST(TextCodec, TheLegacyCodePageIsConfigurable) {
    const TextCodec big5("BIG5");
    const DecodedText read = big5.decode(hex("a4ba"));  // 內 in Big5
    EXPECT_EQ(read.text, u"內"_qs);
    // The encoding reported is still LegacyCodePage, and encoding with it goes through the codec's
    // own code page, so the Big5 bytes come back unchanged.
    EXPECT_EQ(big5.encode(read.text, read.encoding), std::optional(hex("a4ba")));
}

TEST(TextCodec, AnUnknownLegacyCodePageIsAnError) {
    const TextCodec codec("NO-SUCH-CODE-PAGE");
    // An unknown code page throws only when it is actually needed, on decoding bytes that are not
    // UTF-8 and on encoding to the legacy code page.
    EXPECT_THROW(codec.decode(hex("c4da")), std::invalid_argument);
    EXPECT_THROW(codec.encode(u"x"_qs, TextEncoding::LegacyCodePage), std::invalid_argument);
    EXPECT_EQ(codec.decode(QByteArray("plain")).text, u"plain"_qs);  // UTF-8 needs no code page
}

// What a batch source reads: a whole file, without any window.
TEST(TextFile, IsReadDecodedAndRefusedAboveItsLimitNamingIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"列表.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hex("fffe 4100 0d00 0a00 8c4e"));
    file.close();
    // The file is 10 bytes, so a limit of 10 reads it and a limit of 9 refuses it: the limit
    // counts bytes and includes its own value.
    const DecodedText read = readTextFile(path, TextCodec(), 10);
    EXPECT_EQ(read.encoding, TextEncoding::Utf16LeWithMark);
    EXPECT_EQ(read.text, u"A\n二"_qs);
    try {
        readTextFile(path, TextCodec(), 9);
        FAIL() << "a file above the limit was read";
    } catch (const encode::FileError& error) {
        // The error's message must contain the path so the operator can tell which file was
        // refused.
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(path)) << error.what();
    }
    // A path with nothing at it is also reported as a FileError, not as empty text.
    EXPECT_THROW(readTextFile(folder.filePath(u"none.txt"_qs), TextCodec(), 10), encode::FileError);
}

struct ReadProblemCase {
    const char* name;
    const char* path;  // inside a folder holding "file.txt" and "link" to it
    encode::Links links;
    bool missing;      // nothing at the path, as opposed to something unreadable there
};

// A path under a regular file counts as missing, like one with nothing at it. A folder, and a link
// when links are refused, count as present but unreadable.
const ReadProblemCase kReadProblems[] = {
    {"NothingThere", "none.txt", encode::Links::Follow, true},
    {"UnderAFile", "file.txt/none.txt", encode::Links::Follow, true},
    {"AFolder", ".", encode::Links::Follow, false},
    {"ALinkWhereLinksAreRefused", "link", encode::Links::Refuse, false},
};

class TextFileReadProblem : public ::testing::TestWithParam<ReadProblemCase> {};

// A file that may be absent (the memo, a notes file, the folder policy) is
// told apart from one that is there but unreadable by the one reader.
TEST_P(TextFileReadProblem, TellsAMissingFileFromAnUnreadableOne) {
    QTemporaryDir folder;
    QFile file(folder.filePath(u"file.txt"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The link points to the empty file, so the last check can show that readFileBytes, called
    // without a links argument, follows it and reads zero bytes.
    ASSERT_TRUE(QFile::link(file.fileName(), folder.filePath(u"link"_qs)));
    try {
        readFileBytes(folder.filePath(QString::fromUtf8(GetParam().path)), 10, GetParam().links);
        FAIL() << "read";
    } catch (const encode::FileError& error) {
        // missing() is the flag a caller uses to treat an absent optional file differently from
        // one it could not read.
        EXPECT_EQ(error.missing(), GetParam().missing) << error.what();
    }
    EXPECT_TRUE(readFileBytes(folder.filePath(u"link"_qs), 10).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Paths, TextFileReadProblem, ::testing::ValuesIn(kReadProblems),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::settings
