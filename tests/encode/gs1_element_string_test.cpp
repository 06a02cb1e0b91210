/*
 * Checks parseGs1, which reads a GS1 element string, written with AIs in parentheses or square
 * brackets or as a GS1 Digital Link web address, into a list of fields. It throws Gs1Refusal with
 * an exact message for input that breaks a rule. Accepted cases compare the fields, the carried
 * form with GS separators, and the fields splitCarriedGs1 recovers from that carried form. Refused
 * cases compare the message text byte for byte. Further tests cover the readable and bracketed
 * renderings, agreement of the symbology list's GS1 flag with zint's own capability query, and
 * lookup of each AI table row through findGs1Ai.
 */
#include "encode/gs1_element_string.h"

#include <zint.h>

#include <gtest/gtest.h>

#include "encode/gs1_ai_table.h"
#include "encode/symbology_table.h"

namespace tervona::encode {
namespace {

// An element string that is right: its fields as read, and what readers
// hand on (GS after each field whose length is not predefined, but the last).
struct RightCase {
    const char* name;
    const char* text;
    std::vector<Gs1Field> fields;
    // AI digits and values run together, with 0x1D after a field that needs a separator and never
    // after the last field.
    const char* carried;
};

// Literals are split after \x1D because a hex escape would otherwise swallow following digits or
// the letters A to F. The cases show that (17) takes no separator, while (8005), though fixed in
// length, takes one like the variable (10).
const RightCase kRight[] = {
    {"Gtin13LotExpirySerial", "(01)06901234567892(17)261231(10)A1B2(21)000123",
     {{"01", "06901234567892"}, {"17", "261231"}, {"10", "A1B2"}, {"21", "000123"}},
     "0106901234567892172612311" "0A1B2\x1D" "21000123"},
    {"SquareBrackets", "[01]06901234567892[21]000123", {{"01", "06901234567892"}, {"21", "000123"}},
     "010690123456789221000123"},
    {"Gtin8InFourteenDigits", "(01)00000012345670", {{"01", "00000012345670"}}, "0100000012345670"},
    {"Gtin12InFourteenDigits", "(01)00614141000036", {{"01", "00614141000036"}}, "0100614141000036"},
    {"Gtin14", "(01)10690123456784(30)12", {{"01", "10690123456784"}, {"30", "12"}}, "01106901234567843012"},
    {"SsccWithRouting", "(00)006141411234567890(403)ABC", {{"00", "006141411234567890"}, {"403", "ABC"}},
     "00006141411234567890403ABC"},
    {"GlnAndExtension", "(414)6950123456786(254)A-1", {{"414", "6950123456786"}, {"254", "A-1"}},
     "4146950123456786254A-1"},
    {"ExpiryDayZero", "(01)06901234567892(17)260200", {{"01", "06901234567892"}, {"17", "260200"}},
     "01069012345678921726" "0200"},
    {"LeapDay", "(01)06901234567892(17)280229", {{"01", "06901234567892"}, {"17", "280229"}},
     "0106901234567892172802" "29"},
    {"WeightFamily", "(01)16901234567899(3103)001250(10)L7", {{"01", "16901234567899"}, {"3103", "001250"}, {"10", "L7"}},
     "01169012345678993103001250" "10L7"},
    {"CountryWithPostcode", "(421)156100080", {{"421", "156100080"}}, "421156100080"},
    {"Cset82Punctuation", "(01)06901234567892(91)a!\"%&'()*+,-./:;<=>?_z",
     {{"01", "06901234567892"}, {"91", "a!\"%&'()*+,-./:;<=>?_z"}}, "010690123456789291a!\"%&'()*+,-./:;<=>?_z"},
    {"VariableNotLastGetsSeparator", "(01)06901234567892(10)B1(21)7(240)X",
     {{"01", "06901234567892"}, {"10", "B1"}, {"21", "7"}, {"240", "X"}},
     "010690123456789210B1\x1D" "217\x1D" "240X"},
    {"FixedButNotPredefinedGetsSeparator", "(01)06901234567892(8005)000365(10)B",
     {{"01", "06901234567892"}, {"8005", "000365"}, {"10", "B"}}, "01069012345678928005000365\x1D" "10B"},
    {"CompanyInternal", "(91)X(99)Y", {{"91", "X"}, {"99", "Y"}}, "91X\x1D" "99Y"},
};

class Gs1Right : public ::testing::TestWithParam<RightCase> {};

TEST_P(Gs1Right, IsReadIntoItsFieldsAndCarriedWithSeparators) {
    const RightCase& c = GetParam();
    const Gs1ElementString element = parseGs1(c.text);
    EXPECT_EQ(element.fields, c.fields);
    EXPECT_EQ(element.carried(), c.carried);
    // Splitting the carried form must give back the same fields, so the separator placement is
    // exactly as much as a reader needs.
    EXPECT_EQ(splitCarriedGs1(element.carried()), c.fields);
    // Only web-address input fills digitalLink.
    EXPECT_TRUE(element.digitalLink.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Gs1Right, ::testing::ValuesIn(kRight),
                         [](const auto& info) { return std::string(info.param.name); });

// An element string that breaks a rule, and the exact refusal.
struct WrongCase {
    const char* name;
    const char* text;
    const char* refusal;
};

// The check digits follow the mod-10 rule with weights 3 and 1 from the left of 13 digits. For
// 0690123456789 the weighted sum is 128, so the check digit is (10 - 8) % 10 = 2, and a final 3 is
// refused. Day 00 is accepted, 280229 passes and 270229 does not, and family AI (3106) is refused
// while (3103) is accepted.
const WrongCase kWrong[] = {
    {"NoAi", "06901234567892", "GS1 数据要用带括号的应用标识符写成，例如 (01)06901234567892(21)000123"},
    {"UnknownAi", "(01)06901234567892(14)123456", "(14) 不是已知的 GS1 应用标识符"},
    {"FamilyDigitTooHigh", "(01)06901234567892(3106)001250", "(3106) 不是已知的 GS1 应用标识符"},
    {"EmptyValue", "(01)06901234567892(10)", "(10) 后面没有数据"},
    {"GtinCheckDigit", "(01)06901234567893", "(01) 的校验位应为 2，实际是 3"},
    {"Gtin8CheckDigit", "(01)00000012345671", "(01) 的校验位应为 0，实际是 1"},
    {"Gtin12CheckDigit", "(01)00614141000037", "(01) 的校验位应为 6，实际是 7"},
    {"Gtin14CheckDigit", "(01)10690123456785", "(01) 的校验位应为 4，实际是 5"},
    {"SsccCheckDigit", "(00)006141411234567891", "(00) 的校验位应为 0，实际是 1"},
    {"GlnCheckDigit", "(414)6950123456787", "(414) 的校验位应为 6，实际是 7"},
    {"GtinTooShort", "(01)6901234567892", "(01) 应为 14 位，实际是 13 位"},
    {"GtinNotNumeric", "(01)0690123456789A", "(01) 只能是数字，“A”不是数字"},
    {"LotTooLong", "(01)06901234567892(10)ABCDEFGHIJKLMNOPQRSTU", "(10) 最多 20 个字符，实际是 21 个"},
    {"SerialWithSpace", "(01)06901234567892(21)A 1", "(21) 含有 GS1 不允许的字符“空格”"},
    {"SerialWithHash", "(01)06901234567892(21)A#1", "(21) 含有 GS1 不允许的字符“#”"},
    {"SerialWithChinese", "(01)06901234567892(21)批1", "(21) 含有 GS1 不允许的字符“批”"},
    {"MonthThirteen", "(01)06901234567892(17)261301", "(17) 的日期 261301 不存在（格式 YYMMDD，DD 可为 00）"},
    {"ThirtyFirstOfApril", "(01)06901234567892(17)260431", "(17) 的日期 260431 不存在（格式 YYMMDD，DD 可为 00）"},
    {"NoLeapDay", "(01)06901234567892(11)270229", "(11) 的日期 270229 不存在（格式 YYMMDD，DD 可为 00）"},
    {"DateTimeHour24", "(01)06901234567892(7003)2612312400",
     "(7003) 的日期时间 2612312400 不存在（格式 YYMMDDHH[MM[SS]]）"},
    {"DateTimeDayZero", "(01)06901234567892(8008)26120012", "(8008) 的日期时间 26120012 不存在（格式 YYMMDDHH[MM[SS]]）"},
    {"SerialWithoutGtin", "(10)A1(21)000123", "(10) 需要同时有 (01) 或 (02)"},
    {"SerialAloneWithoutGtin", "(21)000123", "(21) 需要同时有 (01)"},
    {"ContentWithoutCount", "(02)06901234567892", "(02) 需要同时有 (37)"},
    {"GtinTwice", "(01)06901234567892(21)1(01)06901234567892", "(01) 出现了两次"},
    {"SerialTwice", "(01)06901234567892(21)1(21)2", "(21) 出现了两次"},
    {"CountryZero", "(422)000", "(422) 的国家代码 000 不存在"},
};

class Gs1Wrong : public ::testing::TestWithParam<WrongCase> {};

TEST_P(Gs1Wrong, IsRefusedNamingTheAiAndTheRule) {
    const WrongCase& c = GetParam();
    try {
        parseGs1(c.text);
        // Reached only if parseGs1 returns normally; any exception other than Gs1Refusal is left
        // for gtest to report.
        FAIL() << "accepted " << c.text;
    } catch (const Gs1Refusal& refusal) {
        // Compared as C strings, so the UTF-8 message must match every byte.
        EXPECT_STREQ(refusal.what(), c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Gs1Wrong, ::testing::ValuesIn(kWrong),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Gs1Outputs, ReadableLineHasParenthesesAndZintsInputSquareBrackets) {
    const Gs1ElementString element = parseGs1("[01]06901234567892[10]A1B2[21]000123");
    // The same fields render with parentheses for reading, and with square brackets as zint's
    // input.
    EXPECT_EQ(element.humanReadable(), "(01)06901234567892(10)A1B2(21)000123");
    EXPECT_EQ(element.bracketed(), "[01]06901234567892[10]A1B2[21]000123");
}

TEST(Gs1DigitalLink, PathAndQueryGiveTheFieldsAndTheAddressStaysAsItIs) {
    const std::string address = "https://id.example.cn/product/01/6901234567892/10/A%2F1/21/000123?17=261231&lang=zh";
    // Path segments give fields in order, %2F decodes to '/', and the 13-digit GTIN is read as 14
    // digits with a leading zero. The query's numeric key 17 adds a field after the path fields,
    // while the non-numeric lang key adds none.
    const Gs1ElementString element = parseGs1(address);
    EXPECT_EQ(element.digitalLink, address);
    const std::vector<Gs1Field> fields{
        {"01", "06901234567892"}, {"10", "A/1"}, {"21", "000123"}, {"17", "261231"}};
    EXPECT_EQ(element.fields, fields);
    EXPECT_EQ(element.humanReadable(), "(01)06901234567892(10)A/1(21)000123(17)261231");
}

TEST(Gs1DigitalLink, IsCheckedAsAnElementStringIs) {
    const WrongCase cases[] = {
        {"BadGtin", "https://id.example.cn/01/06901234567893/21/1", "(01) 的校验位应为 2，实际是 3"},
        {"NoKey", "https://id.example.cn/product/123", "GS1 数字链接网址中没有可识别的标识符（例如 /01/ 后面的 GTIN）"},
        {"KeyWithoutValue", "https://id.example.cn/01/06901234567892/21", "GS1 数字链接网址中 /21/ 后面缺少数据"},
        {"BadDateInQuery", "https://id.example.cn/01/06901234567892?17=261340", "(17) 的日期 261340 不存在（格式 YYMMDD，DD 可为 00）"},
    };
    for (const WrongCase& c : cases) {
        try {
            parseGs1(c.text);
            // ADD_FAILURE instead of FAIL, so the remaining cases still run after one is accepted.
            ADD_FAILURE() << c.name << " accepted";
        } catch (const Gs1Refusal& refusal) {
            EXPECT_STREQ(refusal.what(), c.refusal) << c.name;
        }
    }
}

// The table's rows hold what zint itself knows about GS1: each symbology
// the list offers for GS1 symbols takes GS1 data there, and the one it
// refuses, PDF417, is marked so.
TEST(Gs1Symbologies, TheListsGs1MarkAgreesWithZint) {
    for (const SymbologyEntry& entry : symbologyEntries()) {
        // Only entries routed through zint can be asked about; others are skipped.
        if (entry.road != SymbolRoad::Zint) continue;
        // ZBarcode_Cap returns the requested capability bits that the symbology has, so a non-zero
        // result means it takes GS1 data.
        const bool zintTakesGs1 = (ZBarcode_Cap(entry.code, ZINT_CAP_GS1) & ZINT_CAP_GS1) != 0;
        EXPECT_EQ(entry.gs1, zintTakesGs1) << entry.caption;
    }
}

TEST(Gs1AiTable, EveryAiIsFoundAsItselfAndNoRowHidesAnother) {
    for (const Gs1AiEntry& entry : gs1AiEntries()) {
        // A row with familyMaxDigit of 0 or more is a family prefix, so appending "0" makes a
        // concrete AI to look up.
        const std::string ai = std::string(entry.digits) + (entry.familyMaxDigit >= 0 ? "0" : "");
        int length = 0;
        // Trailing data "123" is appended so that the lookup must stop at the AI itself. Comparing
        // the pointer with &entry shows that no other row matches this text first.
        EXPECT_EQ(findGs1Ai(ai + "123", length), &entry) << ai;
        EXPECT_EQ(length, int(ai.size())) << ai;
    }
}

}  // namespace
}  // namespace tervona::encode
