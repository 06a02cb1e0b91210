/*
 * Tests the zint path. encodeWithZint, given a ZintSymbol from createZintSymbol, must return a
 * ModuleBitmap of exactly zint's raster size that holds only black and white. Error results must
 * throw ZintRefusal carrying zint's code and errtxt. Among the settings checked, encoding may
 * change only the symbology. A hand-built raster shows that copyZintRaster copies rows byte for
 * byte.
 */
#include "encode/zint_symbol.h"

#include <zint.h>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "encode/zint_refusal.h"

namespace tervona::encode {
namespace {

// Reads each row as three bytes per pixel and accepts only pure black (0, 0, 0) or pure white
// (255, 255, 255).
bool onlyBlackAndWhite(const ModuleBitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y)
        for (int i = 0; i < 3 * bitmap.width(); i += 3) {
            const std::uint8_t* p = bitmap.row(y) + i;
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            if (!black && !white) return false;
        }
    return true;
}

TEST(ZintRoad, EverySymbologyGivesABlackAndWhiteRasterOfTheLibrarysSize) {
    // The six zint symbologies of the table's Zint entries, written as zint's numeric codes; each
    // one gets a fresh symbol.
    for (int symbology : {58, 71, 141, 23, 24, 55}) {
        ZintSymbol symbol = createZintSymbol();
        ASSERT_TRUE(symbol);
        const ModuleBitmap bitmap = encodeWithZint(*symbol, symbology, "TERVONA 2026");
        // encodeWithZint stores the requested symbology in the symbol; the raster size it reports
        // is then compared with the bitmap.
        EXPECT_EQ(symbol->symbology, symbology);
        EXPECT_EQ(bitmap.width(), symbol->bitmap_width) << symbology;
        EXPECT_EQ(bitmap.height(), symbol->bitmap_height) << symbology;
        EXPECT_FALSE(bitmap.empty()) << symbology;
        EXPECT_TRUE(onlyBlackAndWhite(bitmap)) << symbology;
    }
}

// An error result (ZINT_ERROR and above) is refused with zint's code and text;
// the message is never a label without a symbol.
struct RefusedCase {
    const char* name;
    int symbology;
    std::string bytes;
    int code;
};

// Three refusals: empty Data Matrix data, 3000 bytes that exceed QR Code capacity, and bytes above
// 0x7F for CODE49.
const RefusedCase kRefused[] = {
    {"DataMatrixEmpty", BARCODE_DATAMATRIX, "", ZINT_ERROR_INVALID_DATA},
    {"QrCodeTooLong", BARCODE_QRCODE, std::string(3000, 'a'), ZINT_ERROR_TOO_LONG},
    {"Code49HighBytes", BARCODE_CODE49, "\xD6\xD0", ZINT_ERROR_INVALID_DATA},
};

class ZintRefused : public ::testing::TestWithParam<RefusedCase> {};

// Any result other than a ZintRefusal fails, whether a bitmap is returned or another exception
// escapes.
TEST_P(ZintRefused, ThrowsWithZintsCodeAndReason) {
    const RefusedCase& c = GetParam();
    ZintSymbol symbol = createZintSymbol();
    try {
        encodeWithZint(*symbol, c.symbology, c.bytes);
        FAIL() << "refused content gave a bitmap";
    } catch (const ZintRefusal& refusal) {
        EXPECT_EQ(refusal.code(), c.code);
        // errtxt is read after the call, so the refusal text must contain what zint left in the
        // symbol.
        EXPECT_NE(std::string(refusal.what()).find(symbol->errtxt), std::string::npos) << refusal.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZintRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh symbol is the reference: after one QR encode, scale, margins, input mode, option_1 and
// foreground colour must still match it.
TEST(ZintRoad, OnlyTheSymbologyIsChanged) {
    ZintSymbol fresh = createZintSymbol();
    ZintSymbol used = createZintSymbol();
    encodeWithZint(*used, BARCODE_QRCODE, "A");
    EXPECT_EQ(used->scale, fresh->scale);
    EXPECT_EQ(used->whitespace_width, fresh->whitespace_width);
    EXPECT_EQ(used->border_width, fresh->border_width);
    EXPECT_EQ(used->input_mode, fresh->input_mode);
    EXPECT_EQ(used->option_1, fresh->option_1);
    EXPECT_EQ(std::strcmp(used->fgcolour, fresh->fgcolour), 0);
}

// 2 pixels * 3 bytes * 3 rows = 18 bytes; byte i of row y is 10 + 6 * y + i, so each 6-byte row
// must come out contiguous and in order.
TEST(ZintRoad, RasterRowsAreCopiedUnchanged) {
    // A hand-made 2 x 3 raster with distinct bytes shows the row arithmetic.
    ZintSymbol symbol = createZintSymbol();
    symbol->bitmap_width = 2;
    symbol->bitmap_height = 3;
    symbol->bitmap = static_cast<unsigned char*>(std::malloc(18));  // released by ZBarcode_Delete
    for (int i = 0; i < 18; ++i) symbol->bitmap[i] = static_cast<unsigned char>(10 + i);
    const ModuleBitmap bitmap = copyZintRaster(*symbol);
    ASSERT_EQ(bitmap.width(), 2);
    ASSERT_EQ(bitmap.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.row(y)[i], 10 + 6 * y + i);
}

}  // namespace
}  // namespace tervona::encode
