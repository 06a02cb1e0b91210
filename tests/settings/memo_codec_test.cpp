/*
 * Tests MemoCodec, which decodes memo file bytes into text plus the encoding it recognised, and
 * encodes text back in a given encoding. Each table row takes bytes on disk through decode and
 * then encode. The rows check that marks are kept, that LF, CR and CRLF all become LF in the text
 * and CRLF on write, and that an empty file reads as UTF-8. Further tests cover the configurable
 * legacy code page: characters it lacks, invalid UTF-8 falling back to it, Big5, and an unknown
 * name.
 */
#include "settings/memo_codec.h"

#include "tests/settings/qt_printers.h"

#include <gtest/gtest.h>

namespace tervona::settings {
namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

struct CodecCase {
    const char* name;
    QByteArray file;         // the bytes found on disk
    MemoEncoding encoding;   // recognised when read
    QString text;            // the memo's text after reading
    QByteArray writtenBack;  // the bytes written for that text in that encoding
};

// 二维码 / 内容 in the common encodings; GBK: B6FE CEAC C2EB, C4DA C8DD.
const CodecCase kCases[] = {
    {"Utf8WithMark", hex("efbbbf") + "A\r\n" + QByteArray("二维码"), MemoEncoding::Utf8WithMark,
     u"A\n二维码"_qs, hex("efbbbf") + "A\r\n" + QByteArray("二维码")},
    {"Utf16LeWithMark", hex("fffe 4100 0d00 0a00 8c4e"), MemoEncoding::Utf16LeWithMark,
     u"A\n二"_qs, hex("fffe 4100 0d00 0a00 8c4e")},
    {"Utf16BeWithMark", hex("feff 0041 000d 000a 4e8c"), MemoEncoding::Utf16BeWithMark,
     u"A\n二"_qs, hex("feff 0041 000d 000a 4e8c")},
    {"ValidUtf8WithoutMark", QByteArray("内容\r\nABC"), MemoEncoding::Utf8, u"内容\nABC"_qs,
     QByteArray("内容\r\nABC")},
    {"GbkWithoutMark", hex("b6fe ceac c2eb 0d0a c4da c8dd"), MemoEncoding::LegacyCodePage,
     u"二维码\n内容"_qs, hex("b6fe ceac c2eb 0d0a c4da c8dd")},
    {"LfOnlyUtf8", QByteArray("a\nb\n"), MemoEncoding::Utf8, u"a\nb\n"_qs,
     QByteArray("a\r\nb\r\n")},
    {"LfOnlyGbk", hex("c4da0ac8dd"), MemoEncoding::LegacyCodePage, u"内\n容"_qs,
     hex("c4da0d0ac8dd")},
    {"LfOnlyUtf16Le", hex("fffe 6100 0a00 6200"), MemoEncoding::Utf16LeWithMark, u"a\nb"_qs,
     hex("fffe 6100 0d00 0a00 6200")},
    {"LoneCarriageReturns", QByteArray("a\rb\r\r\nc"), MemoEncoding::Utf8, u"a\nb\n\nc"_qs,
     QByteArray("a\r\nb\r\n\r\nc")},
    {"EmptyFile", QByteArray(), MemoEncoding::Utf8, QString(), QByteArray()},
    {"MarkOnly", hex("efbbbf"), MemoEncoding::Utf8WithMark, QString(), hex("efbbbf")},
    {"Utf16MarkOnly", hex("feff"), MemoEncoding::Utf16BeWithMark, QString(), hex("feff")},
};

class MemoCodecRoundTrip : public ::testing::TestWithParam<CodecCase> {};

TEST_P(MemoCodecRoundTrip, ReadsTextAndEncodingAndWritesBackWithCrLf) {
    const CodecCase& row = GetParam();
    const MemoCodec codec;
    // The encoding found by decode is passed straight to encode, so each row checks that text is
    // written back in the encoding it was read in. Comparing as spaced hex makes a mismatch
    // readable.
    const MemoText read = codec.decode(row.file);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(read.text, row.text);
    EXPECT_EQ(codec.encode(read.text, read.encoding).toHex(' '), row.writtenBack.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Files, MemoCodecRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoCodec, CharactersMissingFromTheLegacyCodePageBecomeQuestionMarks) {
    const MemoCodec codec;
    // Each character the code page lacks, the emoji and the Thai letter, becomes one question
    // mark; the emoji counts once although it takes two UTF-16 units.
    EXPECT_EQ(codec.encode(u"A😀ก内"_qs, MemoEncoding::LegacyCodePage), QByteArray("A??\xC4\xDA"));
}

TEST(MemoCodec, InvalidUtf8WithoutMarkIsNotMistakenForUtf8) {
    // A lone UTF-8 lead byte followed by ASCII is valid GBK only.
    const MemoCodec codec;
    const MemoText read = codec.decode(hex("c4da 41"));
    EXPECT_EQ(read.encoding, MemoEncoding::LegacyCodePage);
    EXPECT_EQ(read.text, u"内A"_qs);
}

TEST(MemoCodec, TheLegacyCodePageIsConfigurable) {
    // The code page name is given to the constructor; the default codec reads the same kind of
    // bytes as GBK.
    const MemoCodec big5("BIG5");
    const MemoText read = big5.decode(hex("a4ba"));  // 內 in Big5
    EXPECT_EQ(read.text, u"內"_qs);
    EXPECT_EQ(big5.encode(read.text, read.encoding), hex("a4ba"));
}

TEST(MemoCodec, AnUnknownLegacyCodePageIsAnError) {
    const MemoCodec codec("NO-SUCH-CODE-PAGE");
    // Constructing the codec with an unknown name does not throw. The name fails only when the
    // legacy code page is needed, for decoding bytes that are not UTF-8 or for encoding in it.
    EXPECT_THROW(codec.decode(hex("c4da")), std::invalid_argument);
    EXPECT_THROW(codec.encode(u"x"_qs, MemoEncoding::LegacyCodePage), std::invalid_argument);
    EXPECT_EQ(codec.decode(QByteArray("plain")).text, u"plain"_qs);  // UTF-8 needs no code page
}

}  // namespace
}  // namespace tervona::settings
