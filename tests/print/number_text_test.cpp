/*
 * Checks numberValue against a table of field texts. Plain decimal digits, with blanks around them
 * allowed, give an int. An empty or blank text, a sign, a letter, an inner blank, a decimal point,
 * full-width digits, or a value beyond the int range gives no value.
 */
#include "print/number_text.h"

#include <gtest/gtest.h>

namespace tervona::print {
namespace {

// One row pairs a field text with what numberValue must return; std::nullopt means the text is not
// read as a number at all.
struct NumberCase {
    const char* text;
    std::optional<int> value;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, ValueOfAFieldText) {
    const NumberCase& c = GetParam();
    // Streaming the text into the expectation names the failing row, since parameterised cases
    // otherwise show only their index.
    EXPECT_EQ(numberValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextTest, ::testing::Values(
    NumberCase{"50", 50},
    NumberCase{"0", 0},
    NumberCase{"007", 7},
    NumberCase{" 12 ", 12},           // blanks around the digits are allowed
    NumberCase{"", std::nullopt},
    NumberCase{"   ", std::nullopt},
    NumberCase{"1a", std::nullopt},
    NumberCase{"a", std::nullopt},
    NumberCase{"-5", std::nullopt},
    NumberCase{"+5", std::nullopt},
    NumberCase{"1 2", std::nullopt},
    NumberCase{"1.5", std::nullopt},
    NumberCase{"１２", std::nullopt},  // full-width digits are not digits here
    NumberCase{"99999999999", std::nullopt}));  // no int holds it

}  // namespace
}  // namespace tervona::print
