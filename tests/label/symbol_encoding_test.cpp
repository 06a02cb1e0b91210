#include "label/symbol_encoding.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "encode/zint_refusal.h"
#include "label/label_error.h"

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
    {"Version2", u"HELLO WORLD HELLO WORLD HELLO", 2, 25},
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

// A position outside the list (a damaged settings file, or no entry selected)
// stops the label instead of making a QR Code that holds nothing.
class PositionOutsideTheList : public ::testing::TestWithParam<int> {};

TEST_P(PositionOutsideTheList, IsRefusedWithAMessageNamingTheList) {
    try {
        encodeContent(u"HELLO", GetParam(), "GBK");
        FAIL() << "position " << GetParam() << " made a symbol";
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("类型"))) << error.what();
        EXPECT_TRUE(error.message().contains(QString::number(GetParam()))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, PositionOutsideTheList,
                         ::testing::Values(-1, 12, 99, -2147483647 - 1, 2147483647));

// zint's refusals stop the label with zint's own reason; a warning does not.
struct RefusalCase {
    const char* name;
    std::u16string content;
    int entry;
    const char* codePage;
};

const RefusalCase kRefusals[] = {
    {"DataMatrixEmpty", u"", 7, "GBK"},
    {"QrCodeTooLong", std::u16string(3000, u'a'), 6, "GBK"},
    {"Pdf417TooLong", std::u16string(3000, u'a'), 11, "GBK"},
    {"Code49ChineseBytes", u"中文", 10, "GBK"},
    {"Code16kTooLong", std::u16string(200, u'A'), 9, "GBK"},
};

class ZintRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ZintRefusalTest, StopsTheEncodingWithZintsReason) {
    const RefusalCase& c = GetParam();
    try {
        encodeContent(c.content, c.entry, c.codePage);
        FAIL() << "zint's refusal was not reported";
    } catch (const encode::ZintRefusal& refusal) {
        EXPECT_GE(refusal.code(), ZINT_ERROR);
        EXPECT_NE(std::string(refusal.what()).find("Error "), std::string::npos) << refusal.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZintRefusalTest, ::testing::ValuesIn(kRefusals),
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
