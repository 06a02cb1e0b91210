/*
 * Checks NumberFormat, which turns a spreadsheet format code into the text shown for a cell.
 * number() takes a numeric value under the 1900 or 1904 date system, text() takes a string cell,
 * and builtinFormatCode() maps built-in ids to codes. Each table row is one code, one input and
 * the exact string a spreadsheet shows, and a failure prints the code that misbehaved. The cases
 * cover general form, digit slots and rounding, scaling, sections and conditions, literals,
 * fractions, and dates and times.
 */
#include "batch/workbook/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tervona::batch::workbook {
namespace {

// date1904 defaults to false, so only the two 1904 rows need to name it.
struct FormatCase {
    const char* name;
    const char* code;
    double value;
    const char* shown;
    bool date1904 = false;
};

const FormatCase kNumberCases[] = {
    // General: 15 significant digits, no trailing zeros, scientific at the ends.
    {"GeneralInteger", "General", 123456789012, "123456789012"},
    {"GeneralFraction", "General", 1.0 / 3, "0.333333333333333"},
    {"GeneralBinaryNoise", "", 0.1 + 0.2, "0.3"},
    {"GeneralSmall", "General", 0.000012345, "0.000012345"},
    {"GeneralHuge", "General", 1e20, "1E+20"},
    {"GeneralTiny", "General", 1.5e-12, "1.5E-12"},
    {"GeneralNegative", "General", -2.5, "-2.5"},
    // Decimals, rounding half away from zero on 15 digits.
    {"WholeNumber", "0", 1234.5, "1235"},
    {"TwoDecimals", "0.00", 2.675, "2.68"},
    {"NegativeOneSection", "0.0", -7, "-7.0"},
    {"NegativeRoundsToZero", "0.00", -0.001, "0.00"},
    {"OptionalDecimalsShowPoint", "#.##", 0.5, ".5"},
    {"NoDecimalShownDropsPoint", "0.###", 5, "5"},
    {"PointWithoutDecimalSlots", "0.", 5, "5."},
    {"QuestionMarksPad", "0.0??", 1.5, "1.5  "},
    // Thousands, scaling, leading zeros.
    {"Thousands", "#,##0.00", 1234567.891, "1,234,567.89"},
    {"ThousandsZero", "#,##0", 0, "0"},
    {"ThousandsPadded", "0,000", 5, "0,005"},
    {"ScaleThousands", "#,##0,\"K\"", 1234567, "1,235K"},
    {"ScaleMillions", "0.0,,", 2500000, "2.5"},
    {"LeadingZeros", "000000", 42, "000042"},
    {"PhoneLiterals", "000-0000", 1234567, "123-4567"},
    {"DigitsBeyondSlots", "00", 12345, "12345"},
    // Percent and scientific.
    {"Percent", "0.00%", 0.1234, "12.34%"},
    {"PercentWhole", "0%", 0.5, "50%"},
    {"Scientific", "0.00E+00", 12345.678, "1.23E+04"},
    {"ScientificSmall", "0.00E+00", 0.00012, "1.20E-04"},
    {"ScientificRoundsUp", "0.0E+0", 9.96, "1.0E+1"},
    {"ScientificMinusOnlyForNegative", "0.0E-00", 1500, "1.5E03"},
    {"Engineering", "##0.0E+0", 12345, "12.3E+3"},
    // Sections, conditions, literals and escapes.
    {"NegativeSectionParentheses", "#,##0.00;[Red](#,##0.00)", -1234.5, "(1,234.50)"},
    {"ZeroSection", "0.0;-0.0;\"零\"", 0, "零"},
    {"PositiveSection", "0.0;-0.0;\"零\"", 7, "7.0"},
    {"HiddenValue", ";;;", 5, ""},
    {"QuotedUnit", "0.0\" 元\"", 3.14159, "3.1 元"},
    {"EscapedCharacters", "\\#0\\-\\x", 12, "#12-x"},
    {"UnderscoreIsBlank", "0_);(0)", 5, "5 "},
    {"FillIsDropped", "* 0", 5, "5"},
    // A blank or fill naming a character of several bytes takes it whole.
    {"BlankAsWideAsAMultiByteCharacter", "0.00_€", 5, "5.00 "},
    {"MultiByteFillIsDropped", "*€0", 5, "5"},
    {"EscapedMultiByteCharacter", "0\\€", 5, "5€"},
    {"EuroCommaStyle", "_-* #,##0.00\\ _€_-;\\-* #,##0.00\\ _€_-;_-* \"-\"??\\ _€_-;_-@_-", 1234.5, " 1,234.50   "},
    {"EuroCommaStyleNegative", "_-* #,##0.00\\ _€_-;\\-* #,##0.00\\ _€_-;_-* \"-\"??\\ _€_-;_-@_-", -2, "-2.00   "},
    {"Currency", "[$¥-804]#,##0", 1234, "¥1,234"},
    {"Condition", "[>=100]\"big\";[<0]\"neg\";\"small\"", 150, "big"},
    {"ConditionSecond", "[>=100]\"big\";[<0]\"neg\";\"small\"", -1, "neg"},
    {"ConditionThird", "[>=100]\"big\";[<0]\"neg\";\"small\"", 5, "small"},
    {"GeneralInSection", "\"总计 \"General", 12.5, "总计 12.5"},
    // Fractions.
    {"Half", "# ?/?", 0.5, " 1/2"},
    {"MixedFraction", "# ?/?", 2.25, "2 1/4"},
    {"TwoDigitFraction", "# ?\?/?\?", 3.14159, "3 14/99"},
    {"Eighths", "# ?/8", 1.375, "1 3/8"},
    // Dates and times, 1900 system.
    {"IsoDate", "yyyy-mm-dd", 45322, "2024-01-31"},
    {"DateTime", "yyyy/m/d h:mm:ss", 45351.54524305556, "2024/2/29 13:05:09"},
    {"MonthName", "mmm d, yyyy", 45356, "Mar 5, 2024"},
    {"FullMonthAndDay", "dddd, mmmm d", 45356, "Tuesday, March 5"},
    {"ShortYear", "d/m/yy", 45356, "5/3/24"},
    {"TwelveHour", "h:mm AM/PM", 0.75, "6:00 PM"},
    {"Midnight", "h:mm AM/PM", 0, "12:00 AM"},
    {"MinutesAfterHour", "h:mm", 0.5104166666666666, "12:15"},
    {"MinutesBeforeSeconds", "mm:ss", 0.00104166666, "01:30"},
    {"ElapsedHours", "[h]:mm:ss", 1.5, "36:00:00"},
    {"ElapsedMinutes", "[mm]:ss", 0.05, "72:00"},
    {"SubSeconds", "hh:mm:ss.00", 0.5000057870370, "12:00:00.50"},
    {"SecondsRoundUpToNextDay", "yyyy-mm-dd hh:mm:ss", 45321.999999999, "2024-01-31 00:00:00"},
    {"FictitiousLeapDay", "yyyy-mm-dd", 60, "1900-02-29"},
    {"DayAfterLeapDay", "yyyy-mm-dd", 61, "1900-03-01"},
    {"DayZero", "yyyy-mm-dd", 0, "1900-01-00"},
    {"ChineseDate", "yyyy\"年\"m\"月\"d\"日\"", 45322, "2024年1月31日"},
    {"ChineseNoon", "上午/下午h\"时\"mm\"分\"", 0.75, "下午6时00分"},
    {"NegativeDateFallsBackToGeneral", "yyyy-mm-dd", -1, "-1"},
    // 1904 system: serial 0 is 1904-01-01.
    {"Date1904Zero", "yyyy-mm-dd", 0, "1904-01-01", true},
    {"Date1904", "yyyy-mm-dd", 43860, "2024-01-31", true},
};

class NumberFormatNumbers : public ::testing::TestWithParam<FormatCase> {};

// Times are fractions of a day. 0.00104166666 × 86400 is 90 seconds, shown as 01:30 because mm
// before ss means minutes. 1.5 days under [h] is 36 hours. 45321.999999999 rounds up to 45322 and
// so shows midnight of 2024-01-31.
TEST_P(NumberFormatNumbers, ShowsWhatASpreadsheetShows) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(NumberFormat(c.code).number(c.value, c.date1904), c.shown) << c.code;
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberFormatNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A code applied to a string cell. shown is the result through the code's text section, or the
// text unchanged when the code has no text section.
struct TextCase {
    const char* name;
    const char* code;
    const char* text;
    const char* shown;
};

// A fourth section is the text section, so it wraps t in brackets. A code of numeric sections
// only, such as #,##0.00, passes the text through.
const TextCase kTextCases[] = {
    {"General", "General", "abc", "abc"},
    {"TextFormat", "@", "00123", "00123"},
    {"Prefix", "\"前缀\"@", "xyz", "前缀xyz"},
    {"FourthSection", "0;-0;0;\"[\"@\"]\"", "t", "[t]"},
    {"NumberFormatLeavesTextAlone", "#,##0.00", "text", "text"},
};

class NumberFormatTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberFormatTexts, ShowsTheTextThroughTheTextSection) {
    EXPECT_EQ(NumberFormat(GetParam().code).text(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberFormatTexts, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BuiltinCase {
    unsigned id;
    double value;
    const char* shown;
};

// In these expectations id 3 rounds 1234.5 half away from zero to 1,235, id 9 shows 0.256 as 26%,
// id 46 shows 1.25 days as 30 elapsed hours, and id 163 shows 7 as General would.
const BuiltinCase kBuiltinCases[] = {
    {0, 1.5, "1.5"}, {1, 2.5, "3"}, {2, 2.5, "2.50"}, {3, 1234.5, "1,235"}, {4, 1234.5, "1,234.50"},
    {9, 0.256, "26%"}, {10, 0.256, "25.60%"}, {11, 1234, "1.23E+03"}, {14, 45322, "2024/1/31"},
    {20, 0.5, "12:00"}, {22, 45322.25, "2024/1/31 6:00"}, {31, 45322, "2024年1月31日"},
    {46, 1.25, "30:00:00"}, {49, 12, "12"}, {163, 7, "7"},
};

TEST(BuiltinFormats, IdsGiveTheirFormats) {
    // date1904 is false, so ids 14, 22 and 31 read 45322 in the 1900 system.
    for (const BuiltinCase& c : kBuiltinCases)
        EXPECT_EQ(NumberFormat(builtinFormatCode(c.id)).number(c.value, false), c.shown) << "id " << c.id;
}

}  // namespace
}  // namespace tervona::batch::workbook
