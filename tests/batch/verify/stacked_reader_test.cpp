// Our Code 16K and Code 49 readers against libzint's symbols: contents over
// every code set and mode, sizes from two rows to the most, one to six pixels
// a module, stretched unevenly, turned and as a printer's dots.
#include <gtest/gtest.h>
#include <zint.h>

#include <functional>
#include <random>
#include <string>

#include "batch/verify/code16k_reader.h"
#include "batch/verify/code49_reader.h"
#include "batch/verify/stacked_rows.h"
#include "encode/zint_refusal.h"
#include "tests/batch/verify/stacked_pictures.h"

namespace tervona::verify {
namespace {

using Decoder = std::optional<FoundSymbol> (*)(const GreyPicture&);

struct Case {
    const char* name;
    int symbology;
    std::string bytes;
    int rows;  // as zint makes it
};

const Case kCases[] = {
    {"Code16kSingle", BARCODE_CODE16K, "A", 2},
    {"Code16kLetters", BARCODE_CODE16K, "TERVONA LABELS", 4},
    {"Code16kLower", BARCODE_CODE16K, "abcdefghijklmnopqrstuvwxyz", 6},
    {"Code16kEvenDigits", BARCODE_CODE16K, "0123456789012345678901", 3},
    {"Code16kOddDigits", BARCODE_CODE16K, "123456789", 2},
    {"Code16kPunctuation", BARCODE_CODE16K, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 7},
    {"Code16kControls", BARCODE_CODE16K, "\tTAB\r\n\x01\x1f" "end", 3},
    {"Code16kGbkChinese", BARCODE_CODE16K, "\xD6\xD0\xCE\xC4 ABC-123", 4},
    {"Code16kHighBytes", BARCODE_CODE16K, "\x80\x9F\xA0\xC4\xFF\xE9\xB0", 4},
    {"Code16kOneInBThenDigits", BARCODE_CODE16K, "a1234", 2},
    {"Code16kTwoInBThenDigits", BARCODE_CODE16K, "aB1234", 2},
    {"Code16kHighBytesThenDigits", BARCODE_CODE16K, "\xD6\xD0" "1234", 2},
    {"Code16kMixed", BARCODE_CODE16K, "ABC-123 abc 4567890 \xB0\xA1 xyz END!!\t", 8},
    {"Code16kSixteenRows", BARCODE_CODE16K, "Tervona serial label 0001, lot A-17: abcdefghijklmnopqrstuvwxyz0123456789XYZ!", 16},
    {"Code16kLongDigits", BARCODE_CODE16K, std::string(150, '7'), 16},
    {"Code49Single", BARCODE_CODE49, "A", 2},
    {"Code49Letters", BARCODE_CODE49, "TERVONA LABEL", 3},
    {"Code49FiveDigits", BARCODE_CODE49, "12345", 2},
    {"Code49SixDigits", BARCODE_CODE49, "123456", 2},
    {"Code49SevenDigits", BARCODE_CODE49, "1234567", 2},
    {"Code49EightDigits", BARCODE_CODE49, "12345678", 2},
    {"Code49NineDigits", BARCODE_CODE49, "123456789", 2},
    {"Code49DigitsInText", BARCODE_CODE49, "LOT 0012345678 EXP 20261231 A", 5},
    {"Code49Lower", BARCODE_CODE49, "abcdefghijklm", 5},
    {"Code49Punctuation", BARCODE_CODE49, "!\"#&'()*,:;<=>?@[\\]^$%+-./", 8},
    {"Code49Controls", BARCODE_CODE49, "\x01\tLINE\r\n\x1f\x7f", 3},
    {"Code49SevenRows", BARCODE_CODE49, "THE QUICK BROWN FOX JUMPS OVER THE LAZY D", 7},
    {"Code49EightRows", BARCODE_CODE49, "SERIAL-0001/LOT-A17 $99.50 +TAX 50% THE END OF IT", 8},
    {"Code49LongDigits", BARCODE_CODE49, std::string(81, '3'), 8},
};

Decoder decoderOf(int symbology) { return symbology == BARCODE_CODE16K ? decodeCode16k : decodeCode49; }

struct Drawn {
    testing::ModuleGrid grid;
    QRect rows;
};

Drawn drawnSymbol(const Case& c) {
    Drawn drawn{testing::zintGrid(c.symbology, c.bytes), {}};
    drawn.rows = testing::rowsBox(drawn.grid);
    return drawn;
}

// ---- Contents, sizes and pixels a module ----

std::string nameOf(const Case& c) { return c.name; }

class Stacked : public ::testing::TestWithParam<Case> {};

TEST_P(Stacked, ReadsExactlyWithItsRowsBoxAtOneToSixPixels) {
    const Case& c = GetParam();
    const Drawn drawn = drawnSymbol(c);
    // Rows of ten modules, the bar between two drawn over the lower one's top.
    ASSERT_EQ(drawn.rows.height(), 10 * c.rows);
    for (int pixels = 1; pixels <= 6; ++pixels) {
        SCOPED_TRACE(std::to_string(pixels) + " pixels a module");
        const std::optional<FoundSymbol> found = decoderOf(c.symbology)(testing::drawGrid(drawn.grid, pixels, pixels));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->bytes, c.bytes);
        EXPECT_EQ(found->box, testing::pictureBox(drawn.rows, pixels, pixels));
    }
}

TEST_P(Stacked, ReadsEveryQuarterTurn) {
    const Case& c = GetParam();
    const Drawn drawn = drawnSymbol(c);
    GreyPicture picture = testing::drawGrid(drawn.grid, 3, 3);
    const QRect upright = testing::pictureBox(drawn.rows, 3, 3);
    const int width = picture.width, height = picture.height;
    for (int turns = 1; turns <= 3; ++turns) {
        SCOPED_TRACE(std::to_string(turns) + " quarter turns");
        picture = turnedClockwise(picture);
        const std::optional<FoundSymbol> found = decoderOf(c.symbology)(picture);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->bytes, c.bytes);
        EXPECT_EQ(found->box, testing::turnedBox(upright, width, height, turns));
    }
}

// libzint 2.11 counts a Code 16K symbol's rows without its mode character:
// for some lengths (8, 13, 18 ... characters) it draws one row too few and
// leaves the check characters out. Such a symbol is no valid Code 16K; read,
// it could only give the content it was made from.
TEST(StackedReaders, Code16kShortOfItsChecksNeverReadsWrong) {
    for (const std::string bytes : {"ABCDEFGH", "TERVONA LABEL", "ABCDEFGHIJKLMNOPQR"}) {
        const Case c{"Short", BARCODE_CODE16K, bytes, 0};
        const std::optional<FoundSymbol> found = decodeCode16k(testing::drawGrid(drawnSymbol(c).grid, 2, 2));
        if (found) {
            EXPECT_EQ(found->bytes, bytes);
        }
    }
}

// libzint 2.11 follows a character shifted into code set A with a change to
// code set B, which in code set B is FNC4: the next character comes out 128
// higher. The reader reads what the symbol holds, so a check of the label
// refuses it.
TEST(StackedReaders, Code16kReadsWhatTheSymbolHolds) {
    const Case c{"ShiftThenB", BARCODE_CODE16K, "xyz\tENDS", 0};
    const std::optional<FoundSymbol> found = decodeCode16k(testing::drawGrid(drawnSymbol(c).grid, 2, 2));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->bytes == "xyz\t\xC5" "NDS" || found->bytes == c.bytes) << found->bytes;
}

// Random contents of random lengths: every Code 49 reads back exactly. Of
// the Code 16K symbols libzint 2.11 makes for such contents, three in four
// lack their checks or hold another content (see above): only a floor of
// exact readings is asked, the count is recorded.
TEST(StackedReaders, RandomContentsReadBackOrNothing) {
    std::mt19937 random(2026);
    // As long as each symbology holds whatever characters they are.
    std::uniform_int_distribution<int> length49(1, 20), length16k(1, 24), ascii(1, 127), high(128, 255), kind(0, 9);
    const auto read = [](int symbology, const std::string& bytes) -> std::optional<std::optional<FoundSymbol>> {
        try {
            const Case c{"Random", symbology, bytes, 0};
            return decoderOf(symbology)(testing::drawGrid(drawnSymbol(c).grid, 2, 2));
        } catch (const encode::ZintRefusal&) {
            return std::nullopt;  // no symbol made
        }
    };
    int code16kRead = 0, code49Made = 0;
    for (int trial = 0; trial < 200; ++trial) {
        std::string ascii49, bytes16k;
        for (int n = length49(random); n > 0; --n) ascii49 += char(ascii(random));
        for (int n = length16k(random); n > 0; --n) bytes16k += char(kind(random) == 0 ? high(random) : ascii(random));
        if (const auto found49 = read(BARCODE_CODE49, ascii49)) {
            ++code49Made;
            ASSERT_TRUE(found49->has_value()) << "trial " << trial;
            EXPECT_EQ((*found49)->bytes, ascii49) << "trial " << trial;
        }
        const auto found16k = read(BARCODE_CODE16K, bytes16k);
        if (found16k && *found16k && (*found16k)->bytes == bytes16k) ++code16kRead;
    }
    RecordProperty("code16kReadBack", code16kRead);
    EXPECT_GT(code49Made, 190);
    EXPECT_GT(code16kRead, 30);
}

// Each reader reads its own symbology only.
TEST(StackedReaders, ReadOnlyTheirOwnSymbology) {
    for (const Case& c : kCases) {
        const GreyPicture picture = testing::drawGrid(drawnSymbol(c).grid, 2, 2);
        const Decoder other = c.symbology == BARCODE_CODE16K ? decodeCode49 : decodeCode16k;
        EXPECT_FALSE(other(picture).has_value()) << c.name;
    }
}

// ---- Stretched and printed ----

struct Scale {
    const char* name;
    double across;
    double down;
};

// A label's square stretches the symbol unevenly.
const Scale kStretches[] = {
    {"Wide", 2.6, 1.3}, {"Tall", 1.5, 4.7}, {"Odd", 3.3, 2.2}, {"Large", 5.7, 6.4}, {"Narrow", 1.0, 3.0},
};
// A 203 dpi printer shows a module as two to five dots.
const Scale kDots[] = {
    {"Dots2_4", 2.4, 2.4}, {"Dots2_9x2_1", 2.9, 2.1}, {"Dots3_3", 3.3, 3.3}, {"Dots4_7x3_9", 4.7, 3.9},
};

TEST_P(Stacked, ReadsStretchedUnevenly) {
    const Case& c = GetParam();
    const Drawn drawn = drawnSymbol(c);
    for (const Scale& scale : kStretches) {
        SCOPED_TRACE(scale.name);
        const std::optional<FoundSymbol> found = decoderOf(c.symbology)(testing::drawGrid(drawn.grid, scale.across, scale.down));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->bytes, c.bytes);
        EXPECT_EQ(found->box, testing::pictureBox(drawn.rows, scale.across, scale.down));
    }
}

TEST_P(Stacked, ReadsPrinterDotsAfterTheThreshold) {
    const Case& c = GetParam();
    const Drawn drawn = drawnSymbol(c);
    for (const Scale& dots : kDots) {
        SCOPED_TRACE(dots.name);
        const std::optional<FoundSymbol> found = decoderOf(c.symbology)(testing::printedDots(drawn.grid, dots.across, dots.down));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->bytes, c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, Stacked, ::testing::ValuesIn(kCases), [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace tervona::verify
