/*
 * Checks the rules for numeric settings. parseWholeNumber accepts only an optional sign and ASCII
 * digits, with spaces around them, and gives nothing for anything else or for a value outside long
 * long. checkedNumber then returns the value, holds a colour channel at its nearer limit, or
 * throws a LabelError. That error's message starts with the caption the operator sees, never the
 * internal name, and contains the setting's maximum. Text that is not a number is refused with a
 * fixed message in which a NUL or line break is written out as an escape.
 */
#include "label/number_setting.h"

#include <gtest/gtest.h>

#include "label/label_error.h"
#include "label/label_number_settings.h"

namespace tervona::label {
namespace {

// An empty value means the text must be refused.
struct ParseCase {
    const char* text;
    std::optional<long long> value;
};

class WholeNumberText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WholeNumberText, ParsesSignAndDecimalDigitsOnly) {
    EXPECT_EQ(parseWholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value)
        << GetParam().text;
}

// The cases pin the 64-bit edges: both extremes parse, and one past either end gives nothing
// rather than wrapping. A leading zero, a plus sign and surrounding spaces are accepted. Hex,
// decimals, inner spaces, a doubled sign and full-width digits are refused.
INSTANTIATE_TEST_SUITE_P(Texts, WholeNumberText, ::testing::Values(
    ParseCase{"200", 200},
    ParseCase{" 0200 ", 200},
    ParseCase{"-5", -5},
    ParseCase{"+5", 5},
    ParseCase{"0", 0},
    ParseCase{"-2147483648", -2147483648LL},
    ParseCase{"9223372036854775807", 9223372036854775807LL},
    ParseCase{"-9223372036854775808", -9223372036854775807LL - 1},
    ParseCase{"9223372036854775808", std::nullopt},   // no 64-bit integer holds it
    ParseCase{"-9223372036854775809", std::nullopt},
    ParseCase{"99999999999999999999999", std::nullopt},
    ParseCase{"", std::nullopt},
    ParseCase{"  ", std::nullopt},
    ParseCase{"-", std::nullopt},
    ParseCase{"+", std::nullopt},
    ParseCase{"1a", std::nullopt},
    ParseCase{"0x10", std::nullopt},
    ParseCase{"1 2", std::nullopt},
    ParseCase{"1.5", std::nullopt},
    ParseCase{"--1", std::nullopt},
    ParseCase{"１２", std::nullopt}));  // full-width digits are not digits here

// An empty result means checkedNumber must throw. Otherwise it is the value returned, which may
// differ from the input when held at a limit.
struct LimitCase {
    const char* name;
    long long value;
    NumberSetting setting;
    std::optional<int> result;  // nothing: refused
};

class SettingLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SettingLimits, RefusedOrHeldAtTheNearerLimit) {
    const LimitCase& c = GetParam();
    // An accepted value must give the same result through both the number and the text overloads.
    if (c.result) {
        EXPECT_EQ(checkedNumber(c.value, c.setting), *c.result);
        EXPECT_EQ(checkedNumber(QString::number(c.value), c.setting), *c.result);
        return;
    }
    // Refused values are tried only through the text overload; returning instead of throwing fails
    // the case.
    try {
        checkedNumber(QString::number(c.value), c.setting);
        FAIL() << c.value << " was accepted";
    } catch (const LabelError& error) {
        // The message names the setting as the operator knows it, and its
        // limits; never the program's internal name.
        EXPECT_TRUE(error.message().startsWith(QString::fromUtf16(c.setting.caption.data(),
                                                                  qsizetype(c.setting.caption.size()))));
        // The caption is held as UTF-16 units and the name as 8-bit characters, so each is
        // converted its own way before the comparison.
        EXPECT_FALSE(error.message().contains(QString::fromLatin1(c.setting.name.data(),
                                                                  qsizetype(c.setting.name.size()))));
        // The maximum must appear in the message, so the operator learns the range.
        EXPECT_TRUE(error.message().contains(QString::number(c.setting.maximum)));
    }
}

// Only the colour channels are held: 300 → 255, -7 → 0, and even the largest long long → 255.
// Sizes, margins, gaps, font size and symbology are refused outside their range instead. Picture
// width 0 is accepted here, and symbology takes 0 to 11 but not 12 or -1.
INSTANTIATE_TEST_SUITE_P(Cases, SettingLimits, ::testing::Values(
    LimitCase{"SymbolWidthDefault", 200, kSymbolWidth, 200},
    LimitCase{"SymbolWidthZero", 0, kSymbolWidth, std::nullopt},
    LimitCase{"SymbolWidthNegative", -1, kSymbolWidth, std::nullopt},
    LimitCase{"SymbolWidthLowest", -2147483648LL, kSymbolWidth, std::nullopt},
    LimitCase{"SymbolWidthAboveLimit", 10001, kSymbolWidth, std::nullopt},
    LimitCase{"PictureWidthZeroIsCorrectedLater", 0, kPictureWidth, 0},
    LimitCase{"PictureWidthNegative", -5, kPictureWidth, std::nullopt},
    LimitCase{"MarginLargest", 2147483647, kMarginTop, std::nullopt},
    LimitCase{"GapNegative", -1, kNoteGap, std::nullopt},
    LimitCase{"FontSizeLargest", 2147483647, kFontSize, std::nullopt},
    LimitCase{"FontSizeZero", 0, kFontSize, std::nullopt},
    LimitCase{"Red300HeldAt255", 300, kRed, 255},
    LimitCase{"BlueNegativeHeldAt0", -7, kBlue, 0},
    LimitCase{"GreenHugeHeldAt255", 9223372036854775807LL, kGreen, 255},
    LimitCase{"SymbologyLast", 11, kSymbology, 11},
    LimitCase{"SymbologyNone", -1, kSymbology, std::nullopt},
    LimitCase{"SymbologyTwelve", 12, kSymbology, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole message is compared, so wording and quoting are fixed.
struct NotANumberCase {
    const char* name;
    QString text;
    QString message;
};

class SettingText : public ::testing::TestWithParam<NotANumberCase> {};

// The caption, not the internal name; a NUL or line break in the value is
// written out, so it neither cuts the message nor breaks its lines.
TEST_P(SettingText, NotANumberIsRefusedNamingTheSettingAsTheOperatorKnowsIt) {
    try {
        checkedNumber(GetParam().text, kCopies);
        FAIL();
    } catch (const LabelError& error) {
        EXPECT_EQ(error.message(), GetParam().message);
    }
}

// fromUtf8 is given the length 4 so the embedded NUL stays in the text. The expected messages show
// the NUL as \x00 and the newline as \x0a.
INSTANTIATE_TEST_SUITE_P(Texts, SettingText, ::testing::Values(
    NotANumberCase{"Letters", "2x0", QStringLiteral("打印份数不是整数：“2x0”，请填写整数。")},
    NotANumberCase{"Nul", QString::fromUtf8("1\0" "9x", 4), QStringLiteral("打印份数不是整数：“1\\x009x”，请填写整数。")},
    NotANumberCase{"LineBreak", "1\n2", QStringLiteral("打印份数不是整数：“1\\x0a2”，请填写整数。")}),
    [](const auto& info) { return std::string(info.param.name); });

// The text each field shows when the settings are fresh; the refill of emptied fields uses these
// same values.
TEST(SettingDefaults, FreshDefaultsAsTheFieldsShowThem) {
    EXPECT_EQ(kSymbolWidth.defaultText(), "200");
    EXPECT_EQ(kSymbolHeight.defaultText(), "200");
    EXPECT_EQ(kPictureWidth.defaultText(), "220");
    EXPECT_EQ(kPictureHeight.defaultText(), "210");
    EXPECT_EQ(kMarginTop.defaultText(), "20");
    EXPECT_EQ(kNoteGap.defaultText(), "10");
    EXPECT_EQ(kResolution.defaultText(), "72");
}

}  // namespace
}  // namespace tervona::label
