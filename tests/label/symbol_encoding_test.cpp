#include "label/symbol_encoding.h"

#include <gtest/gtest.h>

namespace tervona::label {
namespace {

struct EncodingCase {
    const char* name;
    std::u16string content;
    int entry;
    int side;  // modules per side of the bitmap, 0 for an empty bitmap
};

const EncodingCase kCases[] = {
    // Version 1, alphanumeric, no quiet zone.
    {"HelloWorld", u"HELLO WORLD", 0, 21},
    // The three bytes EF BB BF still fit version 1.
    {"EmptyAuto", u"", 0, 21},
    // No entry selected: the generator keeps nothing, a version 1 symbol.
    {"NoEntry", u"HELLO WORLD", -1, 21},
    {"Version2", u"HELLO WORLD HELLO WORLD HELLO", 2, 25},
    // Data Matrix refuses empty content: nothing to draw.
    {"DataMatrixEmpty", u"", 7, 0},
};

class SymbolEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(SymbolEncoding, BitmapSizeFollowsTheRoad) {
    const EncodingCase& c = GetParam();
    const auto bitmap = encodeContent(c.content, c.entry, "GBK");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), c.side);
    EXPECT_EQ(bitmap->height(), c.side);
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolEncoding, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SymbolEncodingQr, FinderPatternTouchesTheCornerWithoutQuietZone) {
    const encode::ModuleBitmap bitmap = encodeQr(u"HELLO WORLD", 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(bitmap.isDark(i, 0));
        EXPECT_TRUE(bitmap.isDark(0, i));
        EXPECT_TRUE(bitmap.isDark(20 - i, 0));
    }
    EXPECT_FALSE(bitmap.isDark(7, 0));  // separator
}

}  // namespace
}  // namespace tervona::label
