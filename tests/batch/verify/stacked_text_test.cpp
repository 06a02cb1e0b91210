// The characters of Code 16K and Code 49 symbols taken apart into bytes:
// every code set, shift and mode, and what must give nothing.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/verify/code16k_text.h"
#include "batch/verify/code49_patterns.h"
#include "batch/verify/code49_text.h"

namespace tervona::verify {
namespace {

// One case for a text function: a mode and the character values that follow it, with the bytes the
// function must return.
struct TextCase {
    const char* name;
    int mode;
    // Character values in symbol order, after the mode.
    std::vector<int> data;
    std::optional<std::string> bytes;  // nothing: refused
};

// Gives each parameterised test its name, so the case names must be unique and valid test names.
std::string nameOf(const TextCase& c) { return c.name; }

// From DataAfterPadding to the end of the table, every case expects a refusal.
const TextCase kCode16kCases[] = {
    {"SetB", 1, {33, 34, 65}, "ABa"},
    {"SetAControls", 0, {33, 65, 95}, "A\x01\x1f"},
    {"SetCThenB", 2, {12, 34, 100, 65}, "1234a"},
    {"SetCSingleDigitPair", 2, {5}, "05"},
    {"SetBThenC", 1, {33, 99, 12}, "A12"},
    {"SetBThenA", 1, {65, 101, 65}, "a\x01"},
    {"ShiftToAForOne", 1, {98, 65, 65}, "\x01" "a"},
    {"ShiftToBForOne", 0, {98, 65, 65}, "a\x01"},
    {"Fnc4InB", 1, {100, 54, 33}, "\xD6" "A"},
    {"Fnc4InA", 0, {101, 54, 101, 64}, "\xD6\x80"},
    {"DoubleFnc4Latches", 1, {100, 100, 33, 34, 100, 35}, "\xC1\xC2" "C"},
    {"OneInBThenC", 5, {65, 12}, "a12"},
    {"TwoInBThenC", 6, {65, 66, 12}, "ab12"},
    {"Fnc4DoesNotCountAsTheOneInB", 5, {100, 54, 12}, "\xD6" "12"},
    {"LeadingFnc1InMode", 3, {33}, "A"},
    {"Fnc1LaterSeparates", 1, {33, 102, 34}, "A\x1D" "B"},
    {"PaddingAtTheEnd", 1, {33, 103, 103}, "A"},
    {"DataAfterPadding", 1, {33, 103, 34}, std::nullopt},
    {"Fnc3", 1, {96, 33}, std::nullopt},
    {"Fnc2", 1, {97, 33}, std::nullopt},
    {"HangingShift", 1, {33, 98}, std::nullopt},
    {"HangingFnc4", 1, {33, 100}, std::nullopt},
    {"Fnc4BeforePadding", 1, {100, 103}, std::nullopt},
    {"LeadingBUnused", 5, {}, std::nullopt},
    {"CodeChangeInLeadingB", 5, {99, 12}, std::nullopt},
    {"NoSuchMode", 7, {33}, std::nullopt},
    {"NoSuchValue", 1, {104}, std::nullopt},
};

class Code16kText : public ::testing::TestWithParam<TextCase> {};

// The optionals are compared whole, so a refused case must give nullopt and an accepted case must
// give exactly its bytes.
TEST_P(Code16kText, TakesCharactersApart) { EXPECT_EQ(code16kBytes(GetParam().mode, GetParam().data), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(Cases, Code16kText, ::testing::ValuesIn(kCode16kCases), [](const auto& info) { return nameOf(info.param); });

// Shift1 builds its string with an explicit length of 3 because the expected bytes hold a NUL, and
// a plain literal would stop at it.
const TextCase kCode49Cases[] = {
    {"Alphanumeric", 0, {10, 11, 12, 38, 36, 37, 39, 40, 41, 42}, "ABC -.$/+%"},
    {"Shift1", 0, {43, 10, 43, 38, 43, 41}, std::string("\x01\x00:", 3)},
    {"Shift2", 0, {44, 10, 44, 38, 44, 6}, "a\x7f@"},
    {"FirstUnderShift1", 4, {10, 11}, "\x01" "B"},
    {"FirstUnderShift2", 5, {10, 11}, "aB"},
    {"FiveDigits", 2, {5, 17, 9}, "12345"},
    {"FiveAndThreeDigits", 2, {5, 17, 9, 14, 6}, "12345678"},
    {"FourDigitsAbove100000", 2, {43, 45, 2}, "1234"},
    {"OneDigit", 2, {7}, "7"},
    {"PaddingAfterDigits", 2, {5, 17, 9, 48, 48}, "12345"},
    {"DigitsBetweenLetters", 0, {48, 5, 17, 9, 48, 10}, "12345A"},
    {"Fnc1LaterSeparates", 0, {45, 10, 45, 11}, "A\x1D" "B"},
    {"FiveDigitBlockTooLarge", 2, {47, 47, 47}, std::nullopt},
    {"ThreeDigitBlockTooLarge", 2, {20, 47}, std::nullopt},
    {"OneDigitBlockNotADigit", 2, {12}, std::nullopt},
    {"PercentUnderShift1", 0, {43, 42}, std::nullopt},
    {"ShiftOfAShift", 0, {43, 44, 10}, std::nullopt},
    {"HangingShiftBeforePadding", 0, {10, 43, 48, 48}, std::nullopt},
    {"Fnc2", 0, {46, 10}, std::nullopt},
    {"Fnc3", 0, {47, 10}, std::nullopt},
    {"AppendedSymbolMode", 1, {10}, std::nullopt},
    {"GroupMode", 3, {10}, std::nullopt},
    {"NoSuchMode", 6, {10}, std::nullopt},
};

class Code49Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Code49Text, TakesCharactersApart) { EXPECT_EQ(code49Bytes(GetParam().mode, GetParam().data), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(Cases, Code49Text, ::testing::ValuesIn(kCode49Cases), [](const auto& info) { return nameOf(info.param); });

// Every character of both parities: eight elements of 1 to 6 modules, 16
// in all, bars adding up to an even or odd number as its table says, no
// pattern twice.
TEST(Code49Patterns, EveryCharacterIsWellFormedAndUnique) {
    // A single set for both tables, so a pattern that appears in the even and the odd table also
    // fails.
    std::set<std::uint32_t> seen;
    for (int odd = 0; odd < 2; ++odd)
        for (int value = 0; value < 2401; ++value) {
            std::uint32_t widths = odd ? kCode49OddPatterns[value] : kCode49EvenPatterns[value];
            ASSERT_TRUE(seen.insert(widths).second) << widths;
            int modules = 0, bars = 0;
            // Each pattern holds eight decimal digits, one width each; % 10 reads the last element
            // first, so element counts down from 7. For example, 22222222 gives 16 modules and
            // bars of 8, which is even.
            for (int element = 7; element >= 0; --element, widths /= 10) {
                const int width = int(widths % 10);
                ASSERT_TRUE(width >= 1 && width <= 6) << value;
                modules += width;
                // Bars sit at the even element positions 0, 2, 4 and 6, counting from the
                // pattern's first digit.
                if (element % 2 == 0) bars += width;
            }
            EXPECT_EQ(modules, 16) << value;
            // odd is 0 or 1, so the parity of the bar sum must match the table it came from.
            EXPECT_EQ(bars % 2, odd) << value;
        }
}

}  // namespace
}  // namespace tervona::verify
