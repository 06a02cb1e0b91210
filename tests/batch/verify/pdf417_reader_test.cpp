// Our PDF417 reader on libzint's symbols: sizes, error correction levels,
// column counts and contents read back exactly at every scale, stretched,
// turned and printed; damage corrected within the budget and nothing read
// past it; pictures that hold no whole symbol never read.
#include "batch/verify/pdf417_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "batch/verify/pdf417_codewords.h"
#include "tests/batch/verify/pdf417_pictures.h"

namespace tervona::verify {
namespace {

using testing::drawPdf417;
using testing::Pdf417Modules;
using testing::printedPdf417;
using testing::turnedPicture;
using testing::zintPdf417;

std::string highBytes() {
    std::string bytes;
    for (int b = 128; b < 256; ++b) bytes.push_back(char(b));
    return bytes;
}

// "中文标签 GBK" in GBK.
const std::string kGbk = "\xD6\xD0\xCE\xC4\xB1\xEA\xC7\xA9 GBK";

struct Content {
    const char* name;
    std::string bytes;
};

const std::vector<Content>& contents() {
    static const std::vector<Content> all = {
        {"Letters", "ABC-123"},
        {"LowerAndUpper", "Tervona labels: aBcDeF xyz QRS"},
        {"Digits", "01234567890123456789012345678901234567890123456789"},
        {"Punctuation", "a;b<c>d@[e\\f]_`~!\r\t,:\n-.$/\"|*()?{}'#&+%=^ end"},
        {"HighBytes", highBytes()},
        {"GbkChinese", kGbk},
        {"Mixed", "SN 000123456789012 lot/7 \xC0\xFF batch#42 shipped 2026-12-14"},
        {"OneByte", "x\x01y"},
    };
    return all;
}

class Pdf417Contents : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Pdf417Contents, ReadBackExactlyAtOneToSixPixelsAModule) {
    const Content& content = contents()[GetParam()];
    const Pdf417Modules symbol = zintPdf417(content.bytes, -1, 0);
    for (int pixels = 1; pixels <= 6; ++pixels) {
        const std::optional<FoundSymbol> read = decodePdf417(drawPdf417(symbol, pixels, 3 * pixels));
        ASSERT_TRUE(read.has_value()) << pixels << " pixels a module";
        EXPECT_EQ(read->bytes, content.bytes) << pixels;
        const int quiet = 2 * pixels;
        EXPECT_EQ(read->box, QRect(quiet, quiet, symbol.width * pixels, symbol.rows * 3 * pixels)) << pixels;
    }
}

TEST_P(Pdf417Contents, ReadBackTurnedStretchedAndPrinted) {
    const Content& content = contents()[GetParam()];
    const Pdf417Modules symbol = zintPdf417(content.bytes, -1, 0);
    for (int turns = 1; turns < 4; ++turns) {
        const std::optional<FoundSymbol> read = decodePdf417(turnedPicture(drawPdf417(symbol, 2, 6), turns));
        ASSERT_TRUE(read.has_value()) << turns << " quarter turns";
        EXPECT_EQ(read->bytes, content.bytes);
    }
    // Unevenly: modules of fractional widths, rows of fractional heights.
    const std::optional<FoundSymbol> stretched = decodePdf417(drawPdf417(symbol, 2.37, 4.6));
    ASSERT_TRUE(stretched.has_value());
    EXPECT_EQ(stretched->bytes, content.bytes);
    // A printer's dots at 203 dpi, a module of 0.3 mm being 2.4 dots.
    const std::optional<FoundSymbol> printed = decodePdf417(printedPdf417(symbol, 2.4, 7.2));
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->bytes, content.bytes);
}

INSTANTIATE_TEST_SUITE_P(Contents, Pdf417Contents, ::testing::Range<std::size_t>(0, 8),
                         [](const auto& info) { return std::string(contents()[info.param].name); });

// Every error correction level and columns from one to thirty.
struct SizeCase {
    int level;
    int columns;
    int length;
};

class Pdf417Sizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Pdf417Sizes, ReadBack) {
    const SizeCase size = GetParam();
    std::mt19937 random(unsigned(size.level * 100 + size.columns));
    std::string bytes;
    for (int i = 0; i < size.length; ++i) bytes.push_back(char(random() % 256));
    const Pdf417Modules symbol = zintPdf417(bytes, size.level, size.columns);
    const std::optional<FoundSymbol> read = decodePdf417(drawPdf417(symbol, 2, 6));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes, bytes);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndColumns, Pdf417Sizes,
                         ::testing::Values(SizeCase{0, 1, 3}, SizeCase{1, 2, 10}, SizeCase{2, 3, 40},
                                           SizeCase{3, 5, 100}, SizeCase{4, 8, 200}, SizeCase{5, 12, 300},
                                           SizeCase{6, 20, 400}, SizeCase{7, 25, 200}, SizeCase{8, 30, 100},
                                           SizeCase{2, 30, 5}, SizeCase{5, 1, 20}));

// A symbol of 17 rows stretched into a square of 200 x 200 pixels, as the
// label's square stretches it: modules of a pixel and a fraction across,
// rows of nearly twelve pixels.
TEST(Pdf417Stretched, SeventeenRowsIntoTwoHundredPixelsSquare) {
    const std::string content = "SN 000123456789 lot 7/42 shipped 2026-12-14";
    for (int columns = 1; columns <= 30; ++columns) {
        const Pdf417Modules symbol = zintPdf417(content, 2, columns);
        if (symbol.rows != 17) continue;
        const std::optional<FoundSymbol> read = decodePdf417(drawPdf417(symbol, 200.0 / symbol.width, 200.0 / 17));
        ASSERT_TRUE(read.has_value()) << columns << " columns";
        EXPECT_EQ(read->bytes, content);
        return;
    }
    FAIL() << "no column count gives 17 rows";
}

// The symbol (2 pixels a module, rows of 6) with some codewords of its data
// region (past the length descriptor, rows from the top) painted over: as
// blanks (a reader sees no codeword: an erasure) or as another codeword of
// the row's cluster (an error).
GreyPicture damaged(const Pdf417Modules& symbol, int erasures, int errors) {
    Pdf417Modules copy = symbol;
    const int columns = (symbol.width - 69) / 17;
    for (int k = 0; k < erasures + errors; ++k) {
        const int row = k % symbol.rows, column = 1 + (k / symbol.rows) % columns;
        const int left = 17 * (column + 1);
        const std::uint32_t other = pdf417Modules(row % 3, (k * 37 + 11) % 929);
        for (int m = 0; m < 17; ++m)
            copy.set(left + m, row, k < erasures ? m % 2 == 0 : ((other >> (16 - m)) & 1) != 0);
    }
    return drawPdf417(copy, 2, 6);
}

TEST(Pdf417Damage, WithinTheBudgetIsCorrected) {
    const std::string content = "Damage within the budget 0123456789";
    const Pdf417Modules symbol = zintPdf417(content, 4, 4);  // 32 check codewords
    for (const auto& [erasures, errors] : {std::pair{10, 0}, {0, 8}, {10, 6}, {20, 4}}) {
        const std::optional<FoundSymbol> read = decodePdf417(damaged(symbol, erasures, errors));
        ASSERT_TRUE(read.has_value()) << erasures << " erasures, " << errors << " errors";
        EXPECT_EQ(read->bytes, content);
    }
}

TEST(Pdf417Damage, PastTheBudgetReadsNothing) {
    const std::string content = "Damage past the budget 0123456789";
    const Pdf417Modules symbol = zintPdf417(content, 2, 4);  // 8 check codewords
    for (const auto& [erasures, errors] : {std::pair{7, 0}, {0, 4}, {3, 2}, {0, 12}, {30, 0}})
        EXPECT_FALSE(decodePdf417(damaged(symbol, erasures, errors)).has_value())
            << erasures << " erasures, " << errors << " errors";
}

TEST(Pdf417Damage, RandomPixelsALoneStartPatternAndCutSymbolsReadNothing) {
    std::mt19937 random(7);
    GreyPicture noise{300, 200, std::vector<std::uint8_t>(300 * 200)};
    for (auto& p : noise.pixels) p = random() % 2 ? 255 : 0;
    EXPECT_FALSE(decodePdf417(noise).has_value());

    const Pdf417Modules symbol = zintPdf417("A lone start pattern", 1, 5);
    Pdf417Modules lone = symbol;
    for (int row = 0; row < symbol.rows; ++row)
        for (int column = 17; column < symbol.width; ++column) lone.set(column, row, false);
    EXPECT_FALSE(decodePdf417(drawPdf417(lone, 3, 9)).has_value());

    const GreyPicture whole = drawPdf417(symbol, 3, 9);
    for (const bool acrossCut : {true, false}) {
        GreyPicture cut = whole;
        for (int y = 0; y < cut.height; ++y)
            for (int x = 0; x < cut.width; ++x)
                if (acrossCut ? x > cut.width / 2 : y > cut.height / 2)
                    cut.pixels[std::size_t(y) * std::size_t(cut.width) + std::size_t(x)] = 255;
        EXPECT_FALSE(decodePdf417(cut).has_value()) << (acrossCut ? "right half cut" : "bottom half cut");
    }
}

}  // namespace
}  // namespace tervona::verify
