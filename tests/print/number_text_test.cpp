#include "print/number_text.h"

#include <gtest/gtest.h>

namespace tervona::print {
namespace {

struct NumberCase {
    const char* text;
    bool digitsOnly;
    std::optional<int> value;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, DigitsOnlyAndValue) {
    const NumberCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isDigitsOnly(text), c.digitsOnly) << c.text;
    EXPECT_EQ(numberValue(text), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextTest, ::testing::Values(
    NumberCase{"50", true, 50},
    NumberCase{"0", true, 0},
    NumberCase{"007", true, 7},
    NumberCase{" 12 ", true, 12},           // blanks around the digits are allowed
    NumberCase{"", false, std::nullopt},
    NumberCase{"   ", false, std::nullopt},
    NumberCase{"1a", false, std::nullopt},
    NumberCase{"a", false, std::nullopt},
    NumberCase{"-5", false, std::nullopt},
    NumberCase{"+5", false, std::nullopt},
    NumberCase{"1 2", false, std::nullopt},
    NumberCase{"1.5", false, std::nullopt},
    NumberCase{"１２", false, std::nullopt},  // full-width digits are not digits here
    NumberCase{"99999999999", true, std::nullopt}));  // digits, but no int holds it

}  // namespace
}  // namespace tervona::print
