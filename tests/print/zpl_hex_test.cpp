// ZPL's compressed hex: exact encodings of small rows, and pictures that come
// back dot for dot through the decoder of the tests.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "print/zpl_hex.h"
#include "tests/print/label_format_decoder.h"

namespace tervona::print {
namespace {

// The picture's width is eight dots for each byte of the first row; each row's bytes are copied
// straight into the packed row, so every row must be as long as the first.
DotPicture rowsOfBytes(const std::vector<std::vector<std::uint8_t>>& rows) {
    DotPicture picture(int(rows.front().size()) * 8, int(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        std::copy(rows[y].begin(), rows[y].end(), picture.row(int(y)));
    return picture;
}

// Gives count copies of byte followed by tail; repeated(0x80, 1, repeated(0x00, 199)) is a
// 200-byte row, 1600 dots wide, whose only black dot is the first.
std::vector<std::uint8_t> repeated(std::uint8_t byte, int count, std::vector<std::uint8_t> tail = {}) {
    std::vector<std::uint8_t> row(count, byte);
    row.insert(row.end(), tail.begin(), tail.end());
    return row;
}

// A picture given as rows of packed bytes, with the exact compressed hex the encoder must write
// for it.
struct Encoding {
    const char* name;
    std::vector<std::vector<std::uint8_t>> rows;
    const char* expected;
};

class ZplHexEncoding : public ::testing::TestWithParam<Encoding> {};

TEST_P(ZplHexEncoding, IsExactlyAsZplWritesIt) {
    const DotPicture picture = rowsOfBytes(GetParam().rows);
    EXPECT_EQ(zplCompressedHex(picture), QByteArray(GetParam().expected));
}

// In TwentyFiveIsTwentyAndFive, twelve 0xAA bytes and a final 0xA0 give 25 hex A digits then a 0;
// this is written as g for 20 and K for 5 before the A, and the trailing 0 becomes a comma.
INSTANTIATE_TEST_SUITE_P(
    Rows, ZplHexEncoding,
    ::testing::Values(
        Encoding{"WhiteRowIsAComma", {{0x00, 0x00}}, ","},
        Encoding{"BlackRowIsAnExclamationMark", {{0xFF, 0xFF}}, "!"},
        Encoding{"WhiteThenBlackToTheEnd", {{0x00, 0xFF}}, "H0!"},
        Encoding{"SingleDigitsHaveNoCount", {{0xF0, 0x0E}}, "FH0E"},
        Encoding{"EqualRowIsAColon", {{0x12, 0x34}, {0x12, 0x34}, {0x12, 0x34}}, "1234::"},
        Encoding{"ColonOnlyAfterAnEqualRow", {{0x12, 0x34}, {0x12, 0x35}, {0x12, 0x35}}, "12341235:"},
        Encoding{"OneDotThenWhite", {repeated(0x80, 1, repeated(0x00, 199))}, "8,"},
        Encoding{"TwentyFiveIsTwentyAndFive", {repeated(0xAA, 12, {0xA0})}, "gKA,"},
        Encoding{"TwentyIsOneLetter", {repeated(0x55, 10, {0x00})}, "g5,"},
        Encoding{"TwentyOneNeedsACountOfOne", {repeated(0x55, 10, {0x50})}, "gG5,"},
        Encoding{"EightHundredFiftyIsTwoFourHundredsFortyAndTen", {repeated(0x11, 425)}, "zzhP1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures of a given width and height, drawn dot by dot.
struct RoundTrip {
    const char* name;
    int width;
    int height;
    // Tells, for each dot, whether it is black.
    std::function<bool(int x, int y)> black;
};

class ZplHexRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Encodes the drawn picture, decodes it with the tests' decoder at the same width, bytes per row
// and height, and requires every dot to match.
TEST_P(ZplHexRoundTrip, DecodesToTheSameDots) {
    const RoundTrip& c = GetParam();
    DotPicture picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.black(x, y)) picture.setBlack(x, y);
    const QByteArray hex = zplCompressedHex(picture);
    const DotPicture back =
        testing::decodeZplHex(hex, picture.width(), picture.bytesPerRow(), picture.height());
    EXPECT_TRUE(back == picture);
    // The hex must be shorter than plain hex with one separator per row; for the 64 x 64
    // checkerboard that bound is 2 * 8 * 64 + 64 = 1088 characters.
    EXPECT_LT(hex.size(), 2 * picture.bytesPerRow() * picture.height() + picture.height());
}

// The fixed seed gives every run the same dots, built once on the first call; the index uses a
// width of 301, so it fits only the 301 x 97 picture.
bool noise(int x, int y) {
    static const std::vector<bool> dots = [] {
        std::mt19937 random(20);
        std::vector<bool> all(301 * 97);
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = random() % 2 == 1;
        return all;
    }();
    return dots[std::size_t(y) * 301 + std::size_t(x)];
}

// Widths of 4003, 845, 203 and 301 leave a partly filled last byte, and the 8000-dot rows are 2000
// hex digits, long enough for runs that need more than one 400-digit letter.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ZplHexRoundTrip,
    ::testing::Values(
        RoundTrip{"LongRunsAcrossAWideRow", 8000, 6, [](int x, int y) { return (x / (1000 + 300 * y)) % 2 == 1; }},
        RoundTrip{"LongRunsEndingInBlack", 4003, 3, [](int x, int) { return x > 17; }},
        RoundTrip{"SingleDotsOnADiagonal", 203, 203, [](int x, int y) { return x == y; }},
        RoundTrip{"SingleDotsAsACheckerboard", 64, 64, [](int x, int y) { return (x + y) % 2 == 0; }},
        RoundTrip{"RepeatedRowsOfModules", 400, 160, [](int x, int y) { return (x / 6 + y / 48) % 3 == 0; }},
        RoundTrip{"AllWhite", 832, 159, [](int, int) { return false; }},
        RoundTrip{"AllBlackWithAWidthNotWholeBytes", 845, 20, [](int, int) { return true; }},
        RoundTrip{"Noise", 301, 97, noise}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::print
