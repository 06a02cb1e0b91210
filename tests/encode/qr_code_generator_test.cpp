/*
 * Tests build a TQRCodeGenerator from data, an encoding entry and a quiet zone, and check that the
 * symbol comes from the final values whatever order the setters run in. Reads such as Rows,
 * IsBlack and Version throw ContentTooLong while the content doesn't fit, and they stop throwing
 * once it does. Repeat builds long inputs, and Picture flattens a grid into a string of '1' and
 * '0' so that two generators, or a generator and GenerateModuleArray, can be compared whole.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "encode/content_too_long.h"
#include "encode/qr_code_generator.h"

namespace tervona::encode {
namespace {

// Appends unit times copies, so times of zero or less gives an empty string.
std::u16string Repeat(const std::u16string& unit, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// The grid of a generator, row by row, as '1' and '0'.
std::string Picture(const TQRCodeGenerator& generator) {
    // Row-major, one character per cell, so cell (row, column) sits at row * Columns() + column;
    // the quiet-zone test indexes the string this way.
    std::string picture;
    for (int row = 0; row < generator.Rows(); ++row) {
        for (int column = 0; column < generator.Columns(); ++column) picture += generator.IsBlack(row, column) ? '1' : '0';
    }
    return picture;
}

// A default-constructed generator reports a 0 x 0 grid, and reading a cell of that empty grid
// gives light rather than an error.
TEST(QRCodeGenerator, HasNoSymbolUntilAPropertyChanges) {
    const TQRCodeGenerator generator;
    EXPECT_EQ(generator.Rows(), 0);
    EXPECT_EQ(generator.Columns(), 0);
    EXPECT_FALSE(generator.IsBlack(0, 0));
    EXPECT_EQ(generator.QuietZone(), 4);
    EXPECT_EQ(generator.Encoding(), qrAuto);
}

// Empty content still gives a version 1 symbol of 21 modules per side in byte mode once the quiet
// zone is 0.
TEST(QRCodeGenerator, EmptyContentWithTheQuietZoneRemovedIsTheMarkAlone) {
    TQRCodeGenerator generator;
    generator.SetData(u"");
    generator.SetEncoding(qrAuto);
    generator.SetQuietZone(0);
    EXPECT_EQ(generator.Rows(), 21);
    EXPECT_EQ(generator.Mode(), TMode::qmByte);
    EXPECT_EQ(generator.Version(), 1);
}

struct FitsOnlyTheEntry {
    const char* name;
    std::u16string content;
    TQRCodeEncoding entry;
    int version;
};

void PrintTo(const FitsOnlyTheEntry& c, std::ostream* os) { *os << c.name; }

class ChosenEntry : public ::testing::TestWithParam<FitsOnlyTheEntry> {};

// Contents that "Auto" can't hold but the chosen entry can. Versions: 2952
// bytes; 2900 bytes; 4000 digits in 13352 bits; 3000 capitals in 16517 bits.
INSTANTIATE_TEST_SUITE_P(
    TooLongForAuto, ChosenEntry,
    ::testing::Values(FitsOnlyTheEntry{"utf8_without_the_mark", Repeat(u"中", 984), qrUTF8BOM, 40},
                      FitsOnlyTheEntry{"latin1_drops_the_chinese", Repeat(u"a", 2900) + Repeat(u"中", 100), qrISO88591, 40},
                      FitsOnlyTheEntry{"numeric_keeps_the_digits", Repeat(u"A1", 4000), qrNumeric, 30},
                      FitsOnlyTheEntry{"alphanumeric_drops_lower_case", Repeat(u"Ab", 3000), qrAlphanumeric, 33}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ChosenEntry, EncodesFromTheFinalValuesWhateverTheOrder) {
    const FitsOnlyTheEntry& c = GetParam();
    TQRCodeGenerator auto_;
    auto_.SetData(c.content);
    // The default encoding is qrAuto, so this generator fails on the same content that the chosen
    // entry later holds.
    EXPECT_THROW(auto_.Rows(), ContentTooLong);

    // The label composition's order: data, then entry, then quiet zone.
    TQRCodeGenerator labelOrder;
    labelOrder.SetData(c.content);
    labelOrder.SetEncoding(c.entry);
    labelOrder.SetQuietZone(0);
    // ASSERT stops here on a wrong version, so the side check isn't compared against a meaningless
    // size; version 40 gives 17 + 4 * 40 = 177.
    ASSERT_EQ(labelOrder.Version(), c.version);
    EXPECT_EQ(labelOrder.Rows(), 17 + 4 * c.version);

    TQRCodeGenerator otherOrder;
    otherOrder.SetQuietZone(0);
    otherOrder.SetEncoding(c.entry);
    otherOrder.SetData(c.content);
    // The whole picture must match, not only the size, so the setter order can't change any
    // module.
    EXPECT_EQ(Picture(otherOrder), Picture(labelOrder));
}

// 2954 'a' is one character too many, and 2953 fits at version 40. The catch of std::runtime_error
// expects ContentTooLong to be one, with the checked text in what().
TEST(QRCodeGenerator, TooLongThrowsOnEveryReadUntilTheContentFits) {
    TQRCodeGenerator generator;
    generator.SetData(Repeat(u"a", 2954));
    generator.SetQuietZone(0);
    EXPECT_THROW(generator.Rows(), ContentTooLong);
    EXPECT_THROW(generator.IsBlack(0, 0), ContentTooLong);
    try {
        generator.Version();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("内容太长"), std::string::npos);
    }
    // Shrinking the data is enough to clear the error, with no other setter called.
    generator.SetData(Repeat(u"a", 2953));
    EXPECT_EQ(generator.Version(), 40);
}

TEST(QRCodeGenerator, QuietZoneFramesTheSymbolAndIgnoresValuesOutside0To100) {
    TQRCodeGenerator generator;
    generator.SetData(u"HELLO WORLD");
    // The default quiet zone of 4 adds 4 modules on each side: 21 + 8 = 29.
    ASSERT_EQ(generator.Rows(), 21 + 2 * 4);
    const std::string framed = Picture(generator);
    generator.SetQuietZone(101);
    generator.SetQuietZone(-1);
    EXPECT_EQ(generator.QuietZone(), 4);
    EXPECT_EQ(Picture(generator), framed);
    generator.SetQuietZone(0);
    ASSERT_EQ(generator.Rows(), 21);
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) {
            // Shifts each symbol cell by the 4-module quiet zone into the 29-wide framed picture,
            // e.g. cell (0, 0) is framed[4 * 29 + 4].
            EXPECT_EQ(framed[(row + 4) * 29 + column + 4] == '1', generator.IsBlack(row, column));
        }
    }
    // Cells outside the grid read as light and don't throw.
    EXPECT_FALSE(generator.IsBlack(-1, 0));
    EXPECT_FALSE(generator.IsBlack(0, 21));
    generator.SetQuietZone(100);
    // A quiet zone of 100 is still accepted: 21 + 2 * 100 = 221.
    EXPECT_EQ(generator.Rows(), 221);
}

TEST(QRCodeGenerator, AnEncodingOutsideTheListKeepsNoCharacter) {
    TQRCodeGenerator generator;
    generator.SetData(u"HELLO");
    // 255 is not a listed entry, so no character of "HELLO" is kept and the result matches empty
    // content: version 1, byte mode, 21 modules.
    generator.SetEncoding(static_cast<TQRCodeEncoding>(255));  // no entry selected
    generator.SetQuietZone(0);
    EXPECT_EQ(generator.Version(), 1);
    EXPECT_EQ(generator.Mode(), TMode::qmByte);
    EXPECT_EQ(generator.Rows(), 21);
}

TEST(QRCodeGenerator, GridIsTheModuleArrayOfTheEncoder) {
    const std::u16string content = u"https://www.example.com/标签?id=12345";
    const TModuleArray modules = GenerateModuleArray(content, qrAuto);
    TQRCodeGenerator generator;
    generator.SetData(content);
    generator.SetQuietZone(0);
    ASSERT_EQ(generator.Rows(), modules.Size);
    std::string expected;
    // Flattens Modules in storage order, which the test expects to be the same row-major order as
    // Picture.
    for (const std::uint8_t module : modules.Modules) expected += module ? '1' : '0';
    EXPECT_EQ(Picture(generator), expected);
    EXPECT_EQ(generator.MaskPattern(), modules.MaskPattern);
    EXPECT_EQ(generator.Version(), modules.Version);
}

}  // namespace
}  // namespace tervona::encode
