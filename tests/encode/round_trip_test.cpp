/*
 * Checks that symbols drawn by TQRCodeGenerator decode through zbar to exactly the expected bytes,
 * with the expected version, mode and row count. Each RoundTrip row pairs UTF-16 content and an
 * encoding choice with the bytes the symbol should carry. The parameterised test gives the
 * generator no quiet zone and lets DecodeQrModules add its default light border before scanning. A
 * second test reverses this: the generator draws its own border and zbar gets none, so the symbol
 * decodes only if that border is light.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode/qr_code_generator.h"
#include "tests/encode/zbar_reader.h"

namespace tervona::encode {
namespace {

// Appends unit `times` times, then keeps the first `length` code units; the default npos keeps
// everything. Example: RepeatU16(kDigits, 2, 41) builds 80 digits and keeps 41.
std::u16string RepeatU16(const std::u16string& unit, int times, std::size_t length = std::u16string::npos) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text.substr(0, length);
}

// Byte twin of RepeatU16, so each case's expected bytes are cut with the same counts as its
// content.
std::string RepeatBytes(const std::string& unit, int times, std::size_t length = std::string::npos) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text.substr(0, length);
}

// A u8 literal is char8_t in C++20; reinterpreting it as char leaves its UTF-8 bytes unchanged
// inside a std::string.
std::string AsString(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

const std::u16string kDigits = u"3141592653589793238462643383279502884197";
const std::string kDigitsBytes = "3141592653589793238462643383279502884197";
const std::u16string kAlphanumeric = u"HELLO WORLD $%*+-./:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kAlphanumericBytes = "HELLO WORLD $%*+-./:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Values run 1 + (i * 37) % 255, so never 0 and never above 0xFF: i = 0 gives 1, i = 1 gives 38, i
// = 7 gives 1 + 259 % 255 = 5. Because 37 and 255 share no factor, any 255 consecutive i cover
// every value from 1 to 255 once.
std::u16string Latin1Units(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) text += static_cast<char16_t>(1 + (i * 37) % 255);
    return text;
}

// The same sequence as one byte per unit, so Latin1Bytes(n) is the single-byte form of
// Latin1Units(n).
std::string Latin1Bytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(1 + (i * 37) % 255);
    return bytes;
}

// Chinese text with an ASCII letter and a character outside the BMP (a
// surrogate pair, four UTF-8 bytes): 32 UTF-8 bytes.
const std::u16string kChinese = u"中文标签打印A二维码😀";
const std::string kChineseUtf8 = AsString(u8"中文标签打印A二维码😀");
const std::string kBom = "\xEF\xBB\xBF";

// One round-trip case: name becomes the test name, version also fixes the expected row count 17 +
// 4 * version, and mode is what Mode() must report.
struct RoundTrip {
    const char* name;
    std::u16string content;
    TQRCodeEncoding encoding;
    std::string bytes;  // what the symbol carries
    int version;
    TMode mode;
};

// Sizes at the capacity of each version at level L, so a version too small
// or too large shows.
const RoundTrip kCases[] = {
    {"numeric_v1", RepeatU16(kDigits, 2, 41), qrAuto, RepeatBytes(kDigitsBytes, 2, 41), 1, TMode::qmNumeric},
    {"numeric_v2", RepeatU16(kDigits, 2, 42), qrAuto, RepeatBytes(kDigitsBytes, 2, 42), 2, TMode::qmNumeric},
    {"numeric_v7", RepeatU16(kDigits, 10, 370), qrAuto, RepeatBytes(kDigitsBytes, 10, 370), 7, TMode::qmNumeric},
    {"numeric_v10", RepeatU16(kDigits, 17, 652), qrAuto, RepeatBytes(kDigitsBytes, 17, 652), 10, TMode::qmNumeric},
    {"numeric_v20", RepeatU16(kDigits, 52, 2061), qrAuto, RepeatBytes(kDigitsBytes, 52, 2061), 20, TMode::qmNumeric},
    {"numeric_v27", RepeatU16(kDigits, 88, 3517), qrAuto, RepeatBytes(kDigitsBytes, 88, 3517), 27, TMode::qmNumeric},
    {"numeric_v40", RepeatU16(kDigits, 178, 7089), qrAuto, RepeatBytes(kDigitsBytes, 178, 7089), 40, TMode::qmNumeric},
    {"alphanumeric_v1", RepeatU16(kAlphanumeric, 1, 25), qrAuto, RepeatBytes(kAlphanumericBytes, 1, 25), 1, TMode::qmAlphanumeric},
    {"alphanumeric_v2", RepeatU16(kAlphanumeric, 1, 47), qrAuto, RepeatBytes(kAlphanumericBytes, 1, 47), 2, TMode::qmAlphanumeric},
    {"alphanumeric_v7", RepeatU16(kAlphanumeric, 5, 224), qrAuto, RepeatBytes(kAlphanumericBytes, 5, 224), 7, TMode::qmAlphanumeric},
    {"alphanumeric_v10", RepeatU16(kAlphanumeric, 8, 395), qrAuto, RepeatBytes(kAlphanumericBytes, 8, 395), 10, TMode::qmAlphanumeric},
    {"alphanumeric_v20", RepeatU16(kAlphanumeric, 23, 1249), qrAuto, RepeatBytes(kAlphanumericBytes, 23, 1249), 20, TMode::qmAlphanumeric},
    {"alphanumeric_v27", RepeatU16(kAlphanumeric, 39, 2132), qrAuto, RepeatBytes(kAlphanumericBytes, 39, 2132), 27, TMode::qmAlphanumeric},
    {"alphanumeric_v40", RepeatU16(kAlphanumeric, 77, 4296), qrAuto, RepeatBytes(kAlphanumericBytes, 77, 4296), 40, TMode::qmAlphanumeric},
    {"latin1_v1", Latin1Units(17), qrAuto, Latin1Bytes(17), 1, TMode::qmByte},
    {"latin1_v2", Latin1Units(32), qrAuto, Latin1Bytes(32), 2, TMode::qmByte},
    {"latin1_v7", Latin1Units(154), qrISO88591, Latin1Bytes(154), 7, TMode::qmByte},
    {"latin1_v10", Latin1Units(271), qrAuto, Latin1Bytes(271), 10, TMode::qmByte},
    {"latin1_v20", Latin1Units(858), qrISO88591, Latin1Bytes(858), 20, TMode::qmByte},
    {"latin1_v27", Latin1Units(1465), qrAuto, Latin1Bytes(1465), 27, TMode::qmByte},
    {"latin1_v40", Latin1Units(2953), qrISO88591, Latin1Bytes(2953), 40, TMode::qmByte},
    // Chinese under "Auto" is UTF-8 behind a byte order mark; qrUTF8NoBOM
    // writes the mark too, qrUTF8BOM writes none.
    {"chinese_auto_v1", u"中文", qrAuto, kBom + AsString(u8"中文"), 1, TMode::qmByte},
    {"chinese_auto_v10", RepeatU16(kChinese, 8), qrAuto, kBom + RepeatBytes(kChineseUtf8, 8), 10, TMode::qmByte},
    {"chinese_mark_v20", RepeatU16(kChinese, 25), qrUTF8NoBOM, kBom + RepeatBytes(kChineseUtf8, 25), 20, TMode::qmByte},
    {"chinese_no_mark_v6", RepeatU16(kChinese, 4), qrUTF8BOM, RepeatBytes(kChineseUtf8, 4), 6, TMode::qmByte},
    {"chinese_no_mark_v27", RepeatU16(kChinese, 43), qrUTF8BOM, RepeatBytes(kChineseUtf8, 43), 27, TMode::qmByte},
    {"chinese_auto_v40", RepeatU16(u"中", 983), qrAuto, kBom + RepeatBytes(AsString(u8"中"), 983), 40, TMode::qmByte},
    {"empty_auto_is_the_mark", u"", qrAuto, kBom, 1, TMode::qmByte},
    // What an explicit encoding can't carry is dropped.
    {"numeric_keeps_digits", u"A1B2 3x4", qrNumeric, "1234", 1, TMode::qmNumeric},
    {"alphanumeric_drops_lower_case", u"Ab-C d:9", qrAlphanumeric, "A-C :9", 1, TMode::qmAlphanumeric},
    {"latin1_drops_chinese", u"中A\u00E9", qrISO88591, "A\xE9", 1, TMode::qmByte},
    {"two_lines_are_bytes", u"123\r\n456", qrAuto, "123\r\n456", 1, TMode::qmByte},
};

// Lets gtest print a failing parameter by its name instead of dumping every field.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class SymbolRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Test names come from each case's name, so names must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Zbar, SymbolRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SymbolRoundTrip, DecodesToTheBytesTheSymbolCarries) {
    const RoundTrip& c = GetParam();
    TQRCodeGenerator generator;
    generator.SetData(c.content);
    generator.SetEncoding(c.encoding);
    // A zero quiet zone makes Rows() the bare symbol size checked below; DecodeQrModules' default
    // quietZone of 4 supplies the light margin zbar needs.
    generator.SetQuietZone(0);
    ASSERT_EQ(generator.Version(), c.version);
    EXPECT_EQ(generator.Mode(), c.mode);
    // Version 1 gives 21 rows and version 40 gives 177; at the default scale of 3, version 40
    // becomes a (177 + 8) * 3 = 555 pixel square.
    ASSERT_EQ(generator.Rows(), 17 + 4 * c.version);
    const std::vector<std::string> decoded = testing::DecodeQrModules(
        generator.Rows(), [&](int row, int column) { return generator.IsBlack(row, column); });
    // Exactly one symbol must be found; a second hit would mean zbar misread part of the grid as
    // another code.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], c.bytes);
}

TEST(SymbolRoundTrip, TheGeneratorsQuietZoneIsLight) {
    TQRCodeGenerator generator;
    generator.SetData(u"HELLO WORLD");
    generator.SetQuietZone(4);
    // "HELLO WORLD" fits in version 1, which is 21 modules, plus 4 border modules on each side:
    // 29.
    ASSERT_EQ(generator.Rows(), 21 + 8);
    // The generator's own border is the only quiet zone zbar gets.
    const std::vector<std::string> decoded = testing::DecodeQrModules(
        generator.Rows(), [&](int row, int column) { return generator.IsBlack(row, column); }, 0);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], "HELLO WORLD");
    // For every position along the side, checks the four outermost rows and columns on all four
    // edges, which together cover the whole border ring.
    for (int i = 0; i < generator.Rows(); ++i) {
        for (int border = 0; border < 4; ++border) {
            EXPECT_FALSE(generator.IsBlack(border, i));
            EXPECT_FALSE(generator.IsBlack(i, border));
            EXPECT_FALSE(generator.IsBlack(generator.Rows() - 1 - border, i));
            EXPECT_FALSE(generator.IsBlack(i, generator.Rows() - 1 - border));
        }
    }
}

}  // namespace
}  // namespace tervona::encode
