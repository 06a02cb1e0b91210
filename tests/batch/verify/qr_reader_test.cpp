// Our own QR Code reader against zbar on the same pictures: symbols of our
// encoder and of libzint, every level and mask, every mode, small and large,
// with and without a logo over the middle.
#include "batch/verify/qr_reader.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <random>
#include <string>
#include <tuple>

#include "encode/data_segment.h"
#include "tests/batch/verify/qr_pictures.h"

namespace tervona::verify {
namespace {

using testing::drawSymbol;
using testing::QrModules;
using testing::ZintRequest;

// Appends piece until the text is at least length UTF-16 units, then cuts it back: "0123456789" at
// 60 gives six whole copies, while 61 would end with a lone "0".
std::u16string repeated(std::u16string_view piece, int length) {
    std::u16string text;
    while (int(text.size()) < length) text += piece;
    text.resize(std::size_t(length));
    return text;
}

QRect drawnBox(const QrModules& symbol, int pixels) {
    // The box starts after drawSymbol's two-module quiet zone, so its offset is 2*pixels on each
    // axis.
    return QRect(2 * pixels, 2 * pixels, symbol.size * pixels, symbol.size * pixels);
}

// zbar places a symbol from its finder patterns to within half a module (a
// pixel at the least); ours finds the drawn box exactly.
void expectNearlyTheSameBox(const QRect& ours, const QRect& zbar, int pixels) {
    // The tolerance is one pixel at 1 to 3 px a module and two pixels at 4 or 5 px.
    const int near = std::max(1, pixels / 2);
    EXPECT_LE(std::abs(ours.left() - zbar.left()), near) << "left";
    EXPECT_LE(std::abs(ours.top() - zbar.top()), near) << "top";
    EXPECT_LE(std::abs(ours.right() - zbar.right()), near) << "right";
    EXPECT_LE(std::abs(ours.bottom() - zbar.bottom()), near) << "bottom";
}

// Both readers on one picture. Whatever ours reads is exactly the symbol's
// bytes in the drawn box; what zbar reads, ours reads the same.
void expectReadsAsZbar(const QrModules& symbol, int pixels, bool logo, const std::string& expected) {
    const GreyPicture picture = drawSymbol(symbol, pixels, logo);
    // Ours and zbar read the very same picture, so any difference comes from the readers and not
    // from the drawing.
    const std::optional<FoundSymbol> ours = decodeQrCode(picture);
    const std::optional<FoundSymbol> zbar = readQrCodeWithZbar(picture);
    if (ours) {
        EXPECT_EQ(ours->bytes, expected);
        // Our box is compared exactly, while zbar's is compared only within the tolerance below.
        EXPECT_EQ(ours->box, drawnBox(symbol, pixels));
    }
    if (zbar) {
        // This is an ASSERT, so the dereferences of ours below only run when our reader returned
        // something.
        ASSERT_TRUE(ours.has_value()) << "zbar reads the picture, ours does not";
        EXPECT_EQ(ours->bytes, zbar->bytes);
        expectNearlyTheSameBox(ours->box, zbar->box, pixels);
    }
    // Two pixels a module and more is what the reader picture gives.
    if (pixels >= 2 && !logo) {
        EXPECT_TRUE(ours.has_value()) << "our reader reads the picture";
    }
}

// ---- Our encoder: versions, masks, modes, sizes ----

struct OurCase {
    const char* name;
    std::u16string content;
    encode::TQRCodeEncoding encoding;
    int mask;
};

// Each case pairs an encoding with a content whose length is fixed by repeated; across the ten
// cases the mask column covers all eight masks.
const OurCase kOurCases[] = {
    {"DefaultSerialVersion1", u"ABC0000000000001", encode::qrAuto, 0},
    {"NumericVersion2", repeated(u"0123456789", 60), encode::qrNumeric, 1},
    {"AlphanumericVersion5", repeated(u"TERVONA-42 $%*+./:", 150), encode::qrAlphanumeric, 2},
    {"Latin1Version7", repeated(u"Grüße aus Köln ", 150), encode::qrISO88591, 3},
    {"Utf8WithMarkVersion10", repeated(u"中文内容校验", 80), encode::qrUTF8BOM, 4},
    {"Utf8Version14", repeated(u"长内容 label ", 300), encode::qrUTF8NoBOM, 5},
    {"NumericVersion20", repeated(u"31415926535", 1600), encode::qrNumeric, 6},
    {"AlphanumericVersion27", repeated(u"ABCDEFGHIJ0123456789", 1900), encode::qrAlphanumeric, 7},
    {"Latin1Version33", repeated(u"Ærøskøbing ", 1900), encode::qrISO88591, 0},
    {"NumericVersion40", repeated(u"27182818284", 7089), encode::qrNumeric, 5},
};

// The parameters are the case, pixels per module and whether the logo is drawn.
class OurEncoder : public ::testing::TestWithParam<std::tuple<OurCase, int, bool>> {};

TEST_P(OurEncoder, ReadsWhatZbarReads) {
    const auto& [c, pixels, logo] = GetParam();
    // Expected bytes come from the same segment that ourSymbol builds, so the payload and the
    // symbol cannot drift apart.
    const std::string expected = encode::TDataSegment::FromContent(c.content, c.encoding).Payload();
    expectReadsAsZbar(testing::ourSymbol(c.content, c.encoding, c.mask), pixels, logo, expected);
}

// Range(1, 6) gives 1 to 5 px, and with and without a logo that makes 100 tests, named like
// NumericVersion2_3px_Logo.
INSTANTIATE_TEST_SUITE_P(Symbols, OurEncoder,
                         ::testing::Combine(::testing::ValuesIn(kOurCases), ::testing::Range(1, 6), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "px" +
                                    (std::get<2>(info.param) ? "_Logo" : "");
                         });

class OurEncoderMask : public ::testing::TestWithParam<int> {};

TEST_P(OurEncoderMask, ReadsEveryMask) {
    // The content mixes digits, letters and a non-ASCII letter, so qrAuto has to pick a mode
    // beyond numeric.
    const std::u16string content = u"Mask test 0123456789 grüße";
    const std::string expected = encode::TDataSegment::FromContent(content, encode::qrAuto).Payload();
    for (int pixels : {2, 3})
        expectReadsAsZbar(testing::ourSymbol(content, encode::qrAuto, GetParam()), pixels, false, expected);
}

// Range(0, 8) runs masks 0 to 7.
INSTANTIATE_TEST_SUITE_P(Masks, OurEncoderMask, ::testing::Range(0, 8));

// ---- libzint: levels, masks, modes ----

// What becomes of a libzint symbol: both readers read it alike; zbar alone
// reads it (its bytes in a character set that zbar converts to UTF-8), and
// readQrCode gives zbar's reading; or neither does (one symbol of a
// structured append sequence is no message of its own).
enum class Reading { Alike, ByZbar, ByNeither };

// Reading defaults to Alike, so only the exceptional cases name it.
struct ZintCase {
    const char* name;
    ZintRequest request;
    Reading reading = Reading::Alike;
};

// Fields follow ZintRequest's order: bytes, level, mask, input mode, ECI, then position and total.
// Where a field is left out, it keeps its default, such as input mode 0 or a mask of -1.
const ZintCase kZintCases[] = {
    {"BytesLevelL", {"Hello, world 123", 1, 0}},
    {"BytesLevelM", {"Hello, world 123", 2, 1}},
    {"BytesLevelQ", {"Hello, world 123", 3, 2}},
    {"BytesLevelH", {"Hello, world 123", 4, 3}},
    {"MixedModesLevelM", {"ABC123456789012345abcdefXYZ%$ 0099887766", 2, 4}},
    {"KanjiLevelQ", {"\xe6\xbc\xa2\xe5\xad\x97\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\xe6\x97\xa5\xe6\x9c\xac", 3, 5, UNICODE_MODE}},
    {"KanjiAndLatinLevelH", {"QR\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x89 1234 \xe6\xbc\xa2\xe5\xad\x97", 4, 6, UNICODE_MODE}},
    {"EciUtf8LevelL", {"\xe4\xb8\xad\xe6\x96\x87\xe5\x86\x85\xe5\xae\xb9 ABC", 1, 7, UNICODE_MODE, 26}},
    {"EciLatin1LevelM", {"Gr\xc3\xbc\xc3\x9f" "e 12345", 2, -1, UNICODE_MODE, 3}, Reading::ByZbar},
    {"Gs1LevelQ", {"[01]09501101530003[17]250101[10]AB12", 3, -1, GS1_MODE}},
    {"Gs1SeparatorLevelM", {"[10]ABC123[21]XYZ%9[01]09501101530003", 2, -1, GS1_MODE}},
    {"StructuredAppendLevelL", {"first of two", 1, -1, DATA_MODE, 0, 1, 2}, Reading::ByNeither},
    {"LargeLevelH", {std::string(900, 'Z') + "0123456789", 4, -1}},
    {"LargeBytesLevelL", {std::string(2000, '\xA7'), 1, 2}},
};

class Zint : public ::testing::TestWithParam<std::tuple<ZintCase, int, bool>> {};

TEST_P(Zint, ReadsWhatZbarReads) {
    const auto& [c, pixels, logo] = GetParam();
    const QrModules symbol = testing::zintSymbol(c.request);
    const GreyPicture picture = drawSymbol(symbol, pixels, logo);
    switch (c.reading) {
    case Reading::Alike: {
        // For Alike, the expected bytes are zbar's own reading of a clean 3 px picture without a
        // logo; the ASSERT stops the case if even that reading fails.
        const std::optional<FoundSymbol> zbar = readQrCodeWithZbar(drawSymbol(symbol, 3, false));
        ASSERT_TRUE(zbar.has_value());
        expectReadsAsZbar(symbol, pixels, logo, zbar->bytes);
        break;
    }
    case Reading::ByZbar: {
        // For ByZbar, ours must refuse, and readQrCode must pass zbar's result through with the
        // same bytes and box.
        EXPECT_FALSE(decodeQrCode(picture).has_value());
        const std::optional<FoundSymbol> zbar = readQrCodeWithZbar(picture);
        const std::optional<FoundSymbol> read = readQrCode(picture);
        // Presence must match first, so that read is only dereferenced when zbar also read the
        // picture.
        ASSERT_EQ(read.has_value(), zbar.has_value());
        if (zbar) {
            EXPECT_EQ(read->bytes, zbar->bytes);
            EXPECT_EQ(read->box, zbar->box);
        }
        break;
    }
    case Reading::ByNeither:
        // For ByNeither, neither our reader alone nor readQrCode may report a message.
        EXPECT_FALSE(decodeQrCode(picture).has_value());
        EXPECT_FALSE(readQrCode(picture).has_value());
        break;
    }
}

// Pixels 2, 3 and 4 with and without a logo make 84 tests across the 14 cases.
INSTANTIATE_TEST_SUITE_P(Symbols, Zint,
                         ::testing::Combine(::testing::ValuesIn(kZintCases), ::testing::Values(2, 3, 4), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "px" +
                                    (std::get<2>(info.param) ? "_Logo" : "");
                         });

// ---- Turned and mirrored symbols ----

// The picture turned a quarter clockwise `turns` times, mirrored first when
// asked.
GreyPicture turned(const GreyPicture& picture, int turns, bool mirrored) {
    GreyPicture result = picture;
    // The mirror flips each row left to right and is applied before any turn.
    if (mirrored)
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                result.pixels[std::size_t(y * picture.width + x)] = picture.at(picture.width - 1 - x, y);
    for (int t = 0; t < turns; ++t) {
        // Each turn reads from a copy, because result is overwritten in place; swapping width and
        // height keeps the pixel count, so no resize is needed.
        const GreyPicture before = result;
        result.width = before.height;
        result.height = before.width;
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x)
                result.pixels[std::size_t(y * result.width + x)] = before.at(y, before.height - 1 - x);
    }
    return result;
}

class Turned : public ::testing::TestWithParam<int> {};

TEST_P(Turned, IsReadTheRightWayRound) {
    const std::u16string content = u"Turned 0123456789 grüße";
    const std::string expected = encode::TDataSegment::FromContent(content, encode::qrAuto).Payload();
    const QrModules symbol = testing::ourSymbol(content, encode::qrAuto, 3);
    // drawSymbol's picture is square, so every turn keeps its width and height.
    const GreyPicture picture = turned(drawSymbol(symbol, 3, false), GetParam(), false);
    const std::optional<FoundSymbol> ours = decodeQrCode(picture);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(ours->bytes, expected);
    EXPECT_EQ(ours->box, drawnBox(symbol, 3));  // a square box turns into itself
}

TEST_P(Turned, MirroredIsNotMisread) {
    const std::u16string content = u"Mirrored 0123456789";
    const std::string expected = encode::TDataSegment::FromContent(content, encode::qrAuto).Payload();
    // A mirrored symbol may go unread, but it must never read as anything other than the content.
    const GreyPicture picture = turned(drawSymbol(testing::ourSymbol(content, encode::qrAuto, 6), 3, false), GetParam(), true);
    const std::optional<FoundSymbol> ours = decodeQrCode(picture);
    if (ours) {
        EXPECT_EQ(ours->bytes, expected);
    }
}

// Turns 0 to 3 cover all four upright orientations.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, Turned, ::testing::Range(0, 4));

// ---- Hostile pictures: never a crash, never a reading ----

TEST(HostilePicture, RandomPixelsReadAsNothing) {
    std::mt19937 random(23);
    for (int trial = 0; trial < 200; ++trial) {
        // Sizes run from 1 to 300 pixels on each side, independently, so thin strips and single
        // pixels occur.
        const int width = 1 + int(random() % 300), height = 1 + int(random() % 300);
        // darkShare is a percentage from 0 to 99; at 0 the picture is all white.
        const unsigned darkShare = random() % 100;
        GreyPicture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height))};
        for (std::uint8_t& pixel : picture.pixels) pixel = random() % 100 < darkShare ? 0 : 255;
        EXPECT_FALSE(decodeQrCode(picture).has_value()) << trial;
    }
}

// Random modules beside real finder patterns and format information: the
// blocks don't correct.
TEST(HostilePicture, RandomModulesBetweenFinderPatternsReadAsNothing) {
    std::mt19937 random(18);
    for (const int version : {1, 2, 7, 20}) {
        // The content grows with version (12 sevens per step), and qrNumeric is asked for; mask 0
        // is fixed.
        QrModules symbol = testing::ourSymbol(std::u16string(std::size_t(version) * 12, u'7'), encode::qrNumeric, 0);
        for (int trial = 0; trial < 10; ++trial) {
            QrModules noise = symbol;
            for (int y = 0; y < noise.size; ++y)
                for (int x = 0; x < noise.size; ++x) {
                    // The kept corners are 9 modules wide at the top left and 8 at the far edges,
                    // which covers the finder patterns, separators and format information. The
                    // bottom-right corner is kept too; every other module, timing patterns
                    // included, is randomised.
                    const bool nearFinder = (x < 9 || x >= noise.size - 8) && (y < 9 || y >= noise.size - 8);
                    if (!nearFinder) noise.dark[std::size_t(y * noise.size + x)] = random() % 2 == 0;
                }
            EXPECT_FALSE(decodeQrCode(drawSymbol(noise, 3, false)).has_value()) << version;
        }
    }
}

// Only the three finder patterns of a symbol, on light paper.
TEST(HostilePicture, FinderPatternsAloneReadAsNothing) {
    for (const int version : {1, 5, 10, 40}) {
        const int size = 17 + 4 * version;
        QrModules finders{size, std::vector<bool>(std::size_t(size) * std::size_t(size))};
        for (const auto& [left, top] : {std::pair{0, 0}, {size - 7, 0}, {0, size - 7}})
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x)
                    finders.dark[std::size_t((top + y) * size + left + x)] =
                        std::max(std::abs(x - 3), std::abs(y - 3)) != 2;
        for (const int pixels : {1, 3}) EXPECT_FALSE(decodeQrCode(drawSymbol(finders, pixels, false)).has_value());
    }
}

// A picture cut short: fewer rows or columns than the symbol needs, or
// fewer pixels than its size says.
TEST(HostilePicture, TruncatedPicturesReadAsNothing) {
    const QrModules symbol = testing::ourSymbol(u"TRUNCATED 1234567890", encode::qrAuto, 2);
    const GreyPicture whole = drawSymbol(symbol, 3, false);
    // The whole picture must read first, so any later failure comes from the cutting.
    ASSERT_TRUE(decodeQrCode(whole).has_value());
    // At 3 px the quiet zone is 6 pixels, so height-12 removes the quiet zone and two module rows
    // of the symbol.
    for (const int keep : {0, 1, 10, whole.height / 2, whole.height - 12}) {
        GreyPicture rows = whole;
        rows.height = keep;
        rows.pixels.resize(std::size_t(keep) * std::size_t(whole.width));
        EXPECT_FALSE(decodeQrCode(rows).has_value()) << keep << " rows";
        // The column picture is rebuilt row by row, keeping only the first keep pixels of each
        // row.
        GreyPicture columns{keep, whole.height, {}};
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < keep; ++x) columns.pixels.push_back(whole.at(x, y));
        EXPECT_FALSE(decodeQrCode(columns).has_value()) << keep << " columns";
    }
    GreyPicture short_ = whole;
    // Width and height still claim the whole picture while only half its pixels remain.
    short_.pixels.resize(short_.pixels.size() / 2);
    EXPECT_FALSE(decodeQrCode(short_).has_value());
    GreyPicture negative = whole;
    // A negative width with a full pixel buffer must read as nothing.
    negative.width = -whole.width;
    EXPECT_FALSE(decodeQrCode(negative).has_value());
}

// Specks over a real symbol, more and more of them: the reading is the
// symbol's bytes or nothing, never anything else.
TEST(HostilePicture, SpeckledSymbolsReadRightOrNotAtAll) {
    std::mt19937 random(44);
    const std::u16string content = u"SPECKLED 0123456789 Grüße";
    const std::string expected = encode::TDataSegment::FromContent(content, encode::qrAuto).Payload();
    const GreyPicture clean = drawSymbol(testing::ourSymbol(content, encode::qrAuto, 1), 3, false);
    for (const unsigned perMille : {5u, 20u, 50u, 100u, 200u}) {
        for (int trial = 0; trial < 10; ++trial) {
            GreyPicture picture = clean;
            for (std::uint8_t& pixel : picture.pixels)
                if (random() % 1000 < perMille) pixel = std::uint8_t(255 - pixel);
            const std::optional<FoundSymbol> ours = decodeQrCode(picture);
            if (ours) {
                EXPECT_EQ(ours->bytes, expected) << perMille << " per mille";
            }
        }
    }
}

// More damaged modules than the blocks can correct: nothing, as zbar.
TEST(HostilePicture, TooManyWrongModulesReadAsNothing) {
    const QrModules symbol = testing::ourSymbol(u"DAMAGED 1234567890 ABCDEFGH", encode::qrAuto, 4);
    QrModules damaged = symbol;
    for (int y = 9; y < symbol.size; ++y)
        for (int x = 9; x < symbol.size; x += 2) damaged.dark[std::size_t(y * symbol.size + x)] = !damaged.at(x, y);
    const GreyPicture picture = drawSymbol(damaged, 3, false);
    EXPECT_FALSE(decodeQrCode(picture).has_value());
    // zbar must also read nothing, so both readers agree that the damage is beyond repair.
    EXPECT_FALSE(readQrCodeWithZbar(picture).has_value());
}

}  // namespace
}  // namespace tervona::verify
