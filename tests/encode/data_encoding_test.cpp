/*
 * Checks how content becomes a single QR data segment, and what the encoder then does with it at
 * one error-correction level. A table of cases drives one parameterized test. It compares the
 * chosen mode, the encoding the segment reports, the kept payload and its count, and the smallest
 * version that holds the segment. It then runs the full encoder to confirm the same version, mode
 * and matrix width, or a ContentTooLong throw when no version fits. Other tests cover byte streams
 * at the version 40 limit, inputs so large their bit count passes 2^31, exact data codewords for
 * short streams, and the consistency of the version table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode/content_too_long.h"
#include "encode/data_segment.h"
#include "encode/encoder.h"
#include "encode/qr_code.h"
#include "encode/version.h"

namespace tervona::encode {
namespace {

// Every test in this file runs at the level built from 1, which the test names call level L.
const TErrorCorrectionLevel kLevelL(1);

// The count is cast to size_t, so it must not be negative; all callers here pass positive counts.
std::u16string Units(char16_t unit, int count) { return std::u16string(static_cast<std::size_t>(count), unit); }

struct SegmentCase {
    const char* name;
    std::u16string content;
    TQRCodeEncoding encoding;
    TMode mode;
    // The encoding that Encoding() must report. In auto mode it stays qrAuto when numeric or
    // alphanumeric mode is chosen, and becomes a concrete byte charset when byte mode is chosen.
    TQRCodeEncoding chosenEncoding;
    std::string payload;  // kept characters, or the bytes in byte mode
    int version;          // 0: too long for any version
};

// Lets gtest print only the case name on failure, instead of dumping contents that run to
// thousands of characters.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

// In auto mode, plain digits give numeric mode and capitals with digits give alphanumeric mode.
// Lower case or CR/LF falls to byte mode, in ISO-8859-1 when every character fits and otherwise in
// UTF-8 with the three mark bytes EF BB BF counted in the payload. A forced encoding drops
// characters it cannot carry, so the payload can shrink to nothing. The qrUTF8BOM cases give no
// mark bytes, and the qrUTF8NoBOM cases give them.
const SegmentCase kSegments[] = {
    {"digits", u"12345", qrAuto, TMode::qmNumeric, qrAuto, "12345", 1},
    {"capitals_and_digits", u"A0B", qrAuto, TMode::qmAlphanumeric, qrAuto, "A0B", 1},
    {"lower_case_is_latin1", u"abc", qrAuto, TMode::qmByte, qrISO88591, "abc", 1},
    {"digit_lines_are_latin1", u"123\r\n456", qrAuto, TMode::qmByte, qrISO88591, "123\r\n456", 1},
    {"capital_lines_are_latin1", u"ABC\r\nDEF", qrAuto, TMode::qmByte, qrISO88591, "ABC\r\nDEF", 1},
    {"e_acute_is_one_byte", u"\u00E9", qrAuto, TMode::qmByte, qrISO88591, "\xE9", 1},
    {"chinese_gets_the_mark", u"中", qrAuto, TMode::qmByte, qrUTF8NoBOM, "\xEF\xBB\xBF\xE4\xB8\xAD", 1},
    {"utf8_value_5_writes_no_mark", u"中", qrUTF8BOM, TMode::qmByte, qrUTF8BOM, "\xE4\xB8\xAD", 1},
    {"utf8_value_4_writes_the_mark", u"中", qrUTF8NoBOM, TMode::qmByte, qrUTF8NoBOM, "\xEF\xBB\xBF\xE4\xB8\xAD", 1},
    {"latin1_drops_chinese", u"中A", qrISO88591, TMode::qmByte, qrISO88591, "A", 1},
    {"numeric_keeps_digits", u"A1B2", qrNumeric, TMode::qmNumeric, qrNumeric, "12", 1},
    {"alphanumeric_keeps_nothing_of_lower_case", u"abc", qrAlphanumeric, TMode::qmAlphanumeric, qrAlphanumeric, "", 1},
    {"empty_is_the_mark", u"", qrAuto, TMode::qmByte, qrUTF8NoBOM, "\xEF\xBB\xBF", 1},
    {"unknown_encoding_keeps_nothing", u"ABC中", static_cast<TQRCodeEncoding>(255), TMode::qmByte,
     static_cast<TQRCodeEncoding>(255), "", 1},
    {"surrogate_pair_is_four_bytes", u"😀", qrUTF8BOM, TMode::qmByte, qrUTF8BOM, "\xF0\x9F\x98\x80", 1},
    // Capacity boundaries at level L.
    {"41_digits", Units(u'7', 41), qrAuto, TMode::qmNumeric, qrAuto, std::string(41, '7'), 1},
    {"42_digits", Units(u'7', 42), qrAuto, TMode::qmNumeric, qrAuto, std::string(42, '7'), 2},
    {"230_bytes", Units(u'a', 230), qrAuto, TMode::qmByte, qrISO88591, std::string(230, 'a'), 9},
    {"231_bytes_need_the_wider_count", Units(u'a', 231), qrAuto, TMode::qmByte, qrISO88591, std::string(231, 'a'), 10},
    {"2953_bytes", Units(u'a', 2953), qrISO88591, TMode::qmByte, qrISO88591, std::string(2953, 'a'), 40},
    {"2954_bytes", Units(u'a', 2954), qrISO88591, TMode::qmByte, qrISO88591, std::string(2954, 'a'), 0},
    {"7089_digits", Units(u'1', 7089), qrAuto, TMode::qmNumeric, qrAuto, std::string(7089, '1'), 40},
    {"7090_digits", Units(u'1', 7090), qrAuto, TMode::qmNumeric, qrAuto, std::string(7090, '1'), 0},
    {"4296_capitals", Units(u'Q', 4296), qrAuto, TMode::qmAlphanumeric, qrAuto, std::string(4296, 'Q'), 40},
    {"4297_capitals", Units(u'Q', 4297), qrAuto, TMode::qmAlphanumeric, qrAuto, std::string(4297, 'Q'), 0},
};

class DataSegment : public ::testing::TestWithParam<SegmentCase> {};

INSTANTIATE_TEST_SUITE_P(EdgeCases, DataSegment, ::testing::ValuesIn(kSegments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DataSegment, ChoosesModeKeepsWhatItCanCarryAndPicksTheSmallestVersion) {
    const SegmentCase& c = GetParam();
    // FromContent does all of the mode choice and filtering; the encoder is only consulted later
    // for the version.
    const TDataSegment segment = TDataSegment::FromContent(c.content, c.encoding);
    EXPECT_EQ(segment.Mode(), c.mode);
    EXPECT_EQ(segment.Encoding(), c.chosenEncoding);
    EXPECT_EQ(segment.Payload(), c.payload);
    // The count equals the payload size in bytes. In byte mode it therefore counts UTF-8 bytes and
    // mark bytes, not characters.
    EXPECT_EQ(segment.CharacterCount(), static_cast<int>(c.payload.size()));
    // Byte mode: 230 bytes need 4 + 8 + 1840 = 1852 bits and fit version 9's 232 codewords (1856
    // bits). 231 bytes need 1860 bits, so version 10 is chosen, with its 16-bit count: 4 + 16 +
    // 1848 = 1868 of 2192. At version 40 (2956 codewords, 23648 bits), 7089 digits take exactly 4
    // + 14 + 2363 * 10 = 23648 bits. A 7090th digit adds 4 bits, which is too many, and
    // ChooseSegmentVersion then returns 0.
    EXPECT_EQ(TEncoder::ChooseSegmentVersion(segment, kLevelL), c.version);
    TQRCode code;
    // A version of 0 means no version holds the segment, so the full encode must throw instead of
    // producing a code.
    if (c.version == 0) {
        EXPECT_THROW(TEncoder().Encode(c.content, c.encoding, code, kLevelL), ContentTooLong);
    } else {
        TEncoder().Encode(c.content, c.encoding, code, kLevelL);
        EXPECT_EQ(code.GetVersion(), c.version);
        EXPECT_EQ(code.GetMode(), c.mode);
        // Width grows by 4 modules per version from 21 at version 1; version 10, for example,
        // gives 57.
        EXPECT_EQ(code.GetMatrix()->Width(), 17 + 4 * c.version);
    }
}

TEST(DataSegment, ChineseAtTheLimitOfVersion40) {
    // 2950 UTF-8 bytes fit behind the mark: 983 three-byte characters.
    EXPECT_EQ(TEncoder::ChooseSegmentVersion(TDataSegment::FromContent(Units(u'中', 983), qrAuto), kLevelL), 40);
    // 984 characters make 2952 bytes, plus 3 mark bytes, for 2955. That passes the 2953 bytes that
    // version 40 holds, while 983 characters (2949 + 3 = 2952) still fit.
    EXPECT_EQ(TEncoder::ChooseSegmentVersion(TDataSegment::FromContent(Units(u'中', 984), qrAuto), kLevelL), 0);
}

TEST(DataSegment, ContentOfHundredsOfMegabytesIsTooLongNotWrappedAround) {
    // 2^28 bytes and more: their bit count passes 2^31 and must not wrap to
    // a small or negative number that version 1 would seem to hold.
    const int characters = (1 << 28) / 3 + 1;  // three UTF-8 bytes each
    // qrUTF8BOM adds no mark bytes, so the byte count is exactly three per character. Here that is
    // 268435458 bytes, or 2147483664 bits, which is above INT_MAX.
    const TDataSegment segment = TDataSegment::FromContent(Units(u'中', characters), qrUTF8BOM);
    // ASSERT ends the test here if the count is wrong, so the bit and version checks never run on
    // a mis-sized segment.
    ASSERT_EQ(segment.CharacterCount(), 3LL * characters);
    EXPECT_EQ(segment.DataBitCount(), 24LL * characters);
    EXPECT_EQ(TEncoder::ChooseSegmentVersion(segment, kLevelL), 0);
}

// Content, a version to encode at, and the exact data codewords expected at level L.
struct CodewordCase {
    const char* name;
    std::u16string content;
    int version;
    std::vector<std::uint8_t> codewords;
};

void PrintTo(const CodewordCase& c, std::ostream* os) { *os << c.name; }

class DataCodewords : public ::testing::TestWithParam<CodewordCase> {};

INSTANTIATE_TEST_SUITE_P(
    Streams, DataCodewords,
    ::testing::Values(
        // 0001, count 8 in 10 bits, 012 345 67, terminator, pad bytes (ISO/IEC 18004 Annex I at level L).
        CodewordCase{"digits", u"01234567", 1,
                     {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11,
                      0xEC, 0x11, 0xEC}},
        CodewordCase{"hello_world", u"HELLO WORLD", 1,
                     {0x20, 0x5B, 0x0B, 0x78, 0xD1, 0x72, 0xDC, 0x4D, 0x43, 0x40, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11,
                      0xEC, 0x11, 0xEC}},
        // 0100, count 3, 61 62 63, terminator.
        CodewordCase{"bytes", u"abc", 1,
                     {0x40, 0x36, 0x16, 0x26, 0x30, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC,
                      0x11, 0xEC, 0x11}}),
    [](const auto& info) { return std::string(info.param.name); });

// MakeDataCodewords fills the version's data capacity (19 at version 1) with alternating pad bytes
// 0xEC and 0x11. For "01234567" the stream is 4 + 10 + 10 + 10 + 7 = 41 bits, plus a 4-bit
// terminator for 45, padded with zeros to 48. That gives 6 bytes followed by 13 pad bytes.
TEST_P(DataCodewords, AreHeaderCountDataTerminatorAndPadBytes) {
    const CodewordCase& c = GetParam();
    const TDataSegment segment = TDataSegment::FromContent(c.content, qrAuto);
    EXPECT_EQ(TEncoder::MakeDataCodewords(segment, c.version, kLevelL), c.codewords);
}

TEST(DataCodewords, AFullStreamGetsOnlyAsMuchTerminatorAsFits) {
    // 41 digits: 4 + 10 + 137 = 151 bits of 152, so one terminator bit and no pad.
    const std::vector<std::uint8_t> codewords =
        TEncoder::MakeDataCodewords(TDataSegment::FromContent(Units(u'9', 41), qrAuto), 1, kLevelL);
    // Nineteen bytes with no pad means only one terminator bit was written; all four would have
    // run past 152 bits.
    ASSERT_EQ(codewords.size(), 19u);
    // The last group "99" (1100011) fills bits 144 to 150, the terminator bit 151.
    EXPECT_EQ(codewords.back(), 0xC6);
}

// Data codeword capacity at level L for versions 1 to 40, checked one version at a time.
TEST(VersionTable, DataCodewordsAtLevelL) {
    const int expected[40] = {19,   34,   55,   80,   108,  136,  156,  194,  232,  274,  324,  370,  428,  461,
                              523,  589,  647,  721,  795,  861,  932,  1006, 1094, 1174, 1276, 1370, 1468, 1531,
                              1631, 1735, 1843, 1955, 2071, 2191, 2306, 2434, 2566, 2702, 2812, 2956};
    for (int version = 1; version <= 40; ++version) {
        EXPECT_EQ(TVersion::GetVersionForNumber(version).GetDataCodewords(kLevelL), expected[version - 1])
            << "version " << version;
    }
}

TEST(VersionTable, EveryLevelFillsTheSameCodewords) {
    for (int version = 1; version <= 40; ++version) {
        const TVersion& v = TVersion::GetVersionForNumber(version);
        for (const TECBlocks& blocks : v.GetECBlocks()) {
            int total = 0;
            for (const TECB& group : blocks.GetECBlocks()) {
                // For each level, every block holds its data plus the same number of check
                // codewords. For version 10 at level L: 2 * (68 + 18) + 2 * (69 + 18) = 346, the
                // version's total.
                total += group.Count * (group.DataCodewords + blocks.GetECCodewordsPerBlock());
            }
            EXPECT_EQ(total, v.GetTotalCodewords()) << "version " << version;
        }
    }
}

}  // namespace
}  // namespace tervona::encode
