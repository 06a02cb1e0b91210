// Our Code One reader on libzint's symbols: every version, every encodation
// mode zint chooses, 1 to 6 pixels a module, stretched unevenly, turned, as
// printer dots; corrected within the check codewords' budget and silent past
// it and on what is no symbol.
#include "batch/verify/code_one_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "batch/verify/code_one_layout.h"
#include "tests/batch/verify/code_one_pictures.h"

namespace tervona::verify {
namespace {

using testing::drawStretched;
using testing::drawSymbol;
using testing::Modules;
using testing::printerDots;
using testing::turned;
using testing::zintCodeOne;

// Appends the piece until the length is reached and then cuts, so the last copy may be partial.
// "0123456789" at 61 gives six copies and a "0".
std::string repeated(std::string_view piece, std::size_t length) {
    std::string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

// The 128 byte values from 128 to 255, once each and in order.
std::string highBytes() {
    std::string bytes;
    for (int b = 128; b < 256; ++b) bytes += char(b);
    return bytes;
}

// "中文标签条码" in GBK.
const std::string kGbk = "\xD6\xD0\xCE\xC4\xB1\xEA\xC7\xA9\xCC\xF5\xC2\xEB";

struct ContentCase {
    const char* name;
    std::string bytes;
    // The version given to zintCodeOne, 1 to 8 for A to H.
    int version;  // 0: zint's choice, as on our labels
};

// The version-0 cases leave the version to zint. The others force each of A to H with contents
// long enough to need it.
const ContentCase kContents[] = {
    {"DefaultSerial", "ABC0000000000001", 0},
    {"Letters", "TERVONA LABEL", 0},
    {"LowerCaseText", "the quick brown fox jumps over the lazy dog", 0},
    {"LongDigitsDecimal", repeated("0123456789", 61), 0},
    {"ShortDigits", "12345678901234", 0},
    {"Punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 0},
    {"EdiSeparators", "ABC*DEF>GH\rIJ*KLM>NOP\r123*456>", 0},
    {"ControlCharacters", "\x01\x02\ttab\x1f\x7f end", 0},
    {"BytesAbove127", highBytes(), 0},
    {"GbkChinese", repeated(kGbk, 60), 0},
    {"MixedLabel", "Tervona " + kGbk + " No.0042 / lot 7b-x", 0},
    {"VersionA", "A1", 1},
    {"VersionB", "B-0042", 2},
    {"VersionC", "Version C content", 3},
    {"VersionD", repeated("Code One D ", 60), 4},
    {"VersionE", repeated("e", 100), 5},
    {"VersionF", repeated("F2026-", 300), 6},
    {"VersionG", repeated(kGbk + "G7", 250), 7},
    {"VersionHFull", repeated("HIGHCAPACITY", 2100), 8},
};

class CodeOneContents : public ::testing::TestWithParam<ContentCase> {};

// At every size the quiet zone is two modules, so the box starts at 2 * pixels on both axes and
// covers columns x rows modules.
TEST_P(CodeOneContents, ReadsExactlyAtOneToSixPixels) {
    const ContentCase& c = GetParam();
    const Modules symbol = zintCodeOne(c.bytes, c.version);
    for (int pixels = 1; pixels <= 6; ++pixels) {
        const std::optional<FoundSymbol> found = decodeCodeOne(drawSymbol(symbol, pixels));
        ASSERT_TRUE(found.has_value()) << pixels << " pixels a module";
        // The bytes must come back exactly, not just be found.
        EXPECT_EQ(found->bytes, c.bytes) << pixels << " pixels a module";
        EXPECT_EQ(found->box, QRect(2 * pixels, 2 * pixels, symbol.columns * pixels, symbol.rows * pixels));
    }
}

TEST_P(CodeOneContents, ReadsStretchedUnevenlyIntoASquare) {
    const ContentCase& c = GetParam();
    const Modules symbol = zintCodeOne(c.bytes, c.version);
    // A square box of about 2.5 pixels a module the longer way: one side's
    // modules 2 or 3 pixels wide, the other's differently.
    const int side = std::max(symbol.columns, symbol.rows) * 5 / 2;
    const std::optional<FoundSymbol> found = decodeCodeOne(drawStretched(symbol, side, side, 6));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bytes, c.bytes);
    EXPECT_EQ(found->box, QRect(6, 6, side, side));
}

TEST_P(CodeOneContents, ReadsPrinterDots) {
    const ContentCase& c = GetParam();
    const Modules symbol = zintCodeOne(c.bytes, c.version);
    // Pitches that are no whole number of dots, different across and down, plus one that is equal
    // both ways.
    for (const auto& [across, down] : {std::pair{1.7, 2.3}, {1.9, 2.1}, {2.3, 2.6}, {2.54, 2.54}, {3.4, 2.9}}) {
        const std::optional<FoundSymbol> found = decodeCodeOne(printerDots(symbol, across, down));
        ASSERT_TRUE(found.has_value()) << across << " x " << down;
        EXPECT_EQ(found->bytes, c.bytes) << across << " x " << down;
    }
}

INSTANTIATE_TEST_SUITE_P(Zint, CodeOneContents, ::testing::ValuesIn(kContents),
                         [](const auto& info) { return std::string(info.param.name); });

// Turned by a quarter, a half and three quarters, the box is the drawn box
// turned alike.
TEST(CodeOneTurned, ReadsEveryQuarterTurnWithItsBox) {
    // The default serial, the repeated GBK content, and the forced version E.
    for (const ContentCase& c : {kContents[0], kContents[9], kContents[15]}) {
        const Modules symbol = zintCodeOne(c.bytes, c.version);
        // Modules are drawn 3 pixels wide and 2 tall, so the box is not square and each quarter
        // turn changes its shape.
        const GreyPicture upright = drawStretched(symbol, symbol.columns * 3, symbol.rows * 2, 5);
        const QRect box(5, 5, symbol.columns * 3, symbol.rows * 2);
        // The box after each clockwise quarter turn. Its width and height swap, its left edge is
        // measured from the old bottom, and its top becomes the old left. Two turns measure both
        // edges from the far side.
        const QRect boxes[4] = {
            box,
            QRect(upright.height - box.bottom() - 1, box.left(), box.height(), box.width()),
            QRect(upright.width - box.right() - 1, upright.height - box.bottom() - 1, box.width(), box.height()),
            QRect(box.top(), upright.width - box.right() - 1, box.height(), box.width()),
        };
        for (int quarters = 0; quarters < 4; ++quarters) {
            const std::optional<FoundSymbol> found = decodeCodeOne(turned(upright, quarters));
            ASSERT_TRUE(found.has_value()) << c.name << " turned " << quarters;
            EXPECT_EQ(found->bytes, c.bytes) << c.name << " turned " << quarters;
            EXPECT_EQ(found->box, boxes[quarters]) << c.name << " turned " << quarters;
        }
    }
}

// Lines longer than the finder's bar above and below the symbol (a frame,
// underlined text) are tried and put aside; the symbol is read where it is.
TEST(CodeOneBesideLines, ReadsTheSymbolBetweenLongerLines) {
    const Modules symbol = zintCodeOne("ABC0000000000001");
    GreyPicture picture = drawStretched(symbol, symbol.columns * 3, symbol.rows * 3, 12);
    // Two-pixel dark lines across the whole width, in the 12-pixel quiet zone above and below the
    // symbol.
    for (const int y : {2, 3, picture.height - 4, picture.height - 3})
        for (int x = 0; x < picture.width; ++x) picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
    const std::optional<FoundSymbol> found = decodeCodeOne(picture);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bytes, "ABC0000000000001");
    EXPECT_EQ(found->box, QRect(12, 12, symbol.columns * 3, symbol.rows * 3));
}

// Random contents of every kind of character and random lengths, in the
// version zint chooses: whatever mode zint switches to, we read it back.
TEST(CodeOneRandomContents, ReadsTwoHundredBackExactly) {
    // A fixed seed, so every run tests the same 200 contents.
    std::mt19937 random(20261214);
    const std::string alphabets[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "abcdefghijklmnopqrstuvwxyz ",
                                     "\r*> 0123456789ABCXYZ", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", highBytes() + "\x01\x1f"};
    for (int trial = 0; trial < 200; ++trial) {
        std::string content;
        // Every tenth trial allows up to 600 characters; the others allow up to 60.
        const std::size_t length = 1 + random() % (trial % 10 == 0 ? 600 : 60);
        while (content.size() < length) {
            const std::string& alphabet = alphabets[random() % std::size(alphabets)];
            // Runs of 1 to 16 characters drawn from one alphabet, so zint switches between modes
            // along the content.
            for (int run = 1 + int(random() % 16); run > 0 && content.size() < length; --run)
                content += alphabet[random() % alphabet.size()];
        }
        const Modules symbol = zintCodeOne(content);
        const std::optional<FoundSymbol> found = decodeCodeOne(drawSymbol(symbol, 2));
        ASSERT_TRUE(found.has_value()) << "trial " << trial;
        ASSERT_EQ(found->bytes, content) << "trial " << trial;
    }
}

// ---- Damage ----

// Every module of `count` codewords of each block turned over: codeword
// b + blocks * k of the stream belongs to block b.
Modules withDamagedCodewords(Modules symbol, int count, std::mt19937& random) {
    // Finds the layout by the symbol's column count. If more than one version matched, the last
    // one would win.
    const CodeOneLayout* layout = nullptr;
    for (int v = 1; v <= CodeOneLayout::kVersions; ++v)
        if (CodeOneLayout::forVersion(v).columns() == symbol.columns) layout = &CodeOneLayout::forVersion(v);
    const int blocks = layout->blocks();
    // The data and check codewords that make up one block.
    const int perBlock = (layout->dataCodewords() + layout->checkCodewords()) / blocks;
    for (int b = 0; b < blocks; ++b) {
        std::vector<int> places;
        for (int k = 0; k < perBlock; ++k) places.push_back(k);
        // After shuffling, the first `count` places are distinct codewords of this block, so no
        // codeword is damaged twice.
        std::shuffle(places.begin(), places.end(), random);
        for (int i = 0; i < count; ++i) {
            const int k = places[std::size_t(i)];
            // Data codeword k of the block, or check codeword k - data.
            const int data = layout->dataCodewords() / blocks;
            // Codewords are interleaved across blocks. With 4 blocks, block 1's data codeword 2 is
            // stream codeword 9. Its check codeword 1 is dataCodewords + 5.
            const int codeword = k < data ? k * blocks + b : layout->dataCodewords() + (k - data) * blocks + b;
            // Codeword c occupies cells 8c to 8c + 7 of the layout, one per bit. Flipping all
            // eight modules makes that whole codeword wrong.
            for (int bit = 0; bit < 8; ++bit) {
                const CodeOneLayout::Cell cell = layout->cells()[std::size_t(codeword * 8 + bit)];
                symbol.flip(cell.column, cell.row);
            }
        }
    }
    return symbol;
}

struct DamageCase {
    const char* name;
    std::string bytes;
    int version;
};

const DamageCase kDamage[] = {
    {"VersionA", "ABC-123", 1},
    {"VersionC", "DAMAGED BUT READABLE 42", 3},
    {"VersionE", repeated("e4", 150), 5},
    {"VersionGFourBlocks", repeated("G", 600), 7},
};

class CodeOneDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CodeOneDamage, CorrectsHalfTheCheckCodewordsOfEveryBlock) {
    const DamageCase& c = GetParam();
    const Modules symbol = zintCodeOne(c.bytes, c.version);
    const CodeOneLayout& layout = CodeOneLayout::forVersion(c.version);
    // Half the check codewords of a block, the number of wrong codewords Reed-Solomon can correct.
    // For example, 20 check codewords in 2 blocks give 5 per block.
    const int budget = layout.checkCodewords() / layout.blocks() / 2;
    // A seed per version, different from the one the past-budget test uses.
    std::mt19937 random(c.version * 7);
    for (int trial = 0; trial < 5; ++trial) {
        const std::optional<FoundSymbol> found = decodeCodeOne(drawSymbol(withDamagedCodewords(symbol, budget, random), 2));
        ASSERT_TRUE(found.has_value()) << "trial " << trial;
        EXPECT_EQ(found->bytes, c.bytes);
    }
}

TEST_P(CodeOneDamage, ReadsNothingPastTheBudget) {
    const DamageCase& c = GetParam();
    const Modules symbol = zintCodeOne(c.bytes, c.version);
    const CodeOneLayout& layout = CodeOneLayout::forVersion(c.version);
    const int budget = layout.checkCodewords() / layout.blocks() / 2;
    std::mt19937 random(c.version * 13);
    for (int trial = 0; trial < 5; ++trial)
        EXPECT_FALSE(decodeCodeOne(drawSymbol(withDamagedCodewords(symbol, budget + 1, random), 2)).has_value())
            << "trial " << trial;
}

INSTANTIATE_TEST_SUITE_P(Blocks, CodeOneDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What is no symbol ----

TEST(CodeOneNothing, RandomPixelsNeverRead) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 20; ++trial) {
        // Sizes grow with each trial. Roughly one pixel in 2, 3 or 4 is dark, depending on the
        // trial.
        GreyPicture noise{120 + trial * 7, 100 + trial * 5, {}};
        for (int i = 0; i < noise.width * noise.height; ++i)
            noise.pixels.push_back(random() % (2 + trial % 3) == 0 ? 0 : 255);
        EXPECT_FALSE(decodeCodeOne(noise).has_value()) << "trial " << trial;
    }
    // An empty picture, then one that is dark all over.
    EXPECT_FALSE(decodeCodeOne(GreyPicture{}).has_value());
    EXPECT_FALSE(decodeCodeOne(GreyPicture{40, 40, std::vector<std::uint8_t>(1600, 0)}).has_value());
    // Fewer pixels than the size says: a symbol's rows cut short.
    GreyPicture truncated = drawSymbol(zintCodeOne("ABC0000000000001"), 2);
    // The width and height stay as drawn while the pixel buffer holds only half of them.
    truncated.pixels.resize(truncated.pixels.size() / 2);
    EXPECT_FALSE(decodeCodeOne(truncated).has_value());
}

// The finder bars and guides of each version with no data: the pattern is
// right but there is no stream.
TEST(CodeOneNothing, LoneFinderAndGuidesNeverRead) {
    for (int version = 1; version <= CodeOneLayout::kVersions; ++version) {
        const CodeOneLayout& layout = CodeOneLayout::forVersion(version);
        Modules pattern{layout.columns(), layout.rows(), {}};
        for (int row = 0; row < layout.rows(); ++row)
            for (int column = 0; column < layout.columns(); ++column)
                pattern.dark.push_back(!layout.isData(column, row) && layout.patternDark(column, row));
        EXPECT_FALSE(decodeCodeOne(drawSymbol(pattern, 2)).has_value()) << layout.letter();
    }
}

// A symbol cut off at the right, at the bottom or through its middle.
TEST(CodeOneNothing, CutSymbolNeverRead) {
    for (const ContentCase& c : {kContents[0], kContents[13], kContents[15]}) {
        const GreyPicture whole = drawSymbol(zintCodeOne(c.bytes, c.version), 3);
        // Copies the top-left `width` x `height` part of the whole picture.
        const auto cut = [&whole](int width, int height) {
            GreyPicture part{width, height, {}};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) part.pixels.push_back(whole.at(x, y));
            return part;
        };
        // Three quarters of the width, three quarters of the height, and half the height.
        EXPECT_FALSE(decodeCodeOne(cut(whole.width * 3 / 4, whole.height)).has_value()) << c.name;
        EXPECT_FALSE(decodeCodeOne(cut(whole.width, whole.height * 3 / 4)).has_value()) << c.name;
        EXPECT_FALSE(decodeCodeOne(cut(whole.width, whole.height / 2)).has_value()) << c.name;
    }
}

}  // namespace
}  // namespace tervona::verify
