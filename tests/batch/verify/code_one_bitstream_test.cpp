// The parts of the Code One reader below the picture: the version layouts
// against libzint's symbols, and the encodation modes on codewords of our
// own, well formed and not.
#include "batch/verify/code_one_bitstream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/verify/code_one_layout.h"
#include "tests/batch/verify/code_one_pictures.h"

namespace tervona::verify {
namespace {

// Every module zint draws outside the data has our pattern's colour, and
// every version's data modules hold exactly its codewords.
TEST(CodeOneLayoutTest, PatternsMatchZintInEveryVersion) {
    for (int version = 1; version <= CodeOneLayout::kVersions; ++version) {
        const CodeOneLayout& layout = CodeOneLayout::forVersion(version);
        const testing::Modules symbol = testing::zintCodeOne("LAYOUT", version);
        ASSERT_EQ(symbol.columns, layout.columns()) << layout.letter();
        ASSERT_EQ(symbol.rows, layout.rows()) << layout.letter();
        int wrong = 0, data = 0;
        for (int row = 0; row < layout.rows(); ++row)
            for (int column = 0; column < layout.columns(); ++column) {
                if (layout.isData(column, row)) ++data;
                else wrong += symbol.at(column, row) != layout.patternDark(column, row);
            }
        EXPECT_EQ(wrong, 0) << layout.letter();
        EXPECT_EQ(data, 8 * (layout.dataCodewords() + layout.checkCodewords())) << layout.letter();
        EXPECT_EQ(layout.cells().size(), std::size_t(data)) << layout.letter();
    }
}

struct StreamCase {
    const char* name;
    std::vector<std::uint8_t> codewords;
    std::optional<std::string> bytes;  // nothing: refused
};

const StreamCase kStreams[] = {
    // ASCII: characters plus one, digit pairs plus 130, upper shift, pads.
    {"AsciiAndPads", {66, 67, 68, 46, 142, 52, 129, 129}, "ABC-123"},
    {"UpperShift", {235, 1, 235, 128}, std::string("\x80\xFF", 2)},
    {"PadThenData", {66, 129, 66}, std::nullopt},
    {"UpperShiftAtEnd", {66, 235}, std::nullopt},
    {"UpperShiftOfPad", {235, 129}, std::nullopt},
    {"Fnc1FirstHoldsNoByte", {232, 66}, "A"},
    {"Fnc1LaterSeparatesFields", {66, 232, 67}, "A\x1D" "B"},
    {"StructuredAppendAndOthers", {233, 66}, std::nullopt},
    {"ZeroCodeword", {0}, std::nullopt},
    // C40: 1600 c1 + 40 c2 + c3 + 1 in two codewords; 255 unlatches.
    // "AB1" = 14, 15, 5: 22400 + 600 + 5 + 1 = 23006 = 89 * 256 + 222.
    {"C40Triplet", {230, 89, 222, 255, 129}, "AB1"},
    // Text: the same values are lower case.
    {"TextTriplet", {239, 89, 222, 255, 129}, "ab1"},
    // EDI: 0 is CR, 1 '*', 2 '>', 3 space.
    {"EdiTriplet", {238, 0, 43, 255}, "\r*>"},
    // Shift 2 then 30 (upper shift), then 'A': 1, 30, 14 = 1600 + 1200 + 14 + 1 = 2815.
    {"C40UpperShift", {230, 10, 255, 255}, std::string("\xC1", 1)},
    // A triplet value past 39 * 1601 + 40: 64001 = 250 * 256 + 1.
    {"C40ValueOutOfRange", {230, 250, 2}, std::nullopt},
    // Shift 2 then 27 (FNC1): 1, 27, 3 = 1600 + 1080 + 3 + 1 = 2684 = 10 * 256 + 124.
    {"C40Fnc1SeparatesFields", {230, 10, 124, 255}, "\x1D "},
    // Upper shift, then the symbol ends: 3, 1, 30 = 3 * 1600 + 40 + 30 + 1 = 4871 = 19 * 256 + 7.
    {"C40UpperShiftAtEnd", {230, 19, 7}, std::nullopt},
    // The last data codeword on its own is ASCII.
    {"C40LastCodewordAscii", {230, 89, 222, 67}, "AB1B"},
    // Byte: count, then the bytes; 0 counts the rest of the data.
    {"ByteCounted", {231, 2, 0xD6, 0xD0, 66}, "\xD6\xD0" "A"},
    {"ByteToTheEnd", {231, 0, 1, 2, 3}, std::string("\x01\x02\x03", 3)},
    {"ByteCountPastTheEnd", {231, 5, 1, 2}, std::nullopt},
    {"ByteTwoCodewordCountTooLarge", {231, 250, 250}, std::nullopt},
    // Decimal: latch 1111, then ten bits per three digits (value + 1), six
    // ones unlatch, four ones fill the codeword:
    // 1111 0000000010 (001) 111111 1111 = F0 0B FF.
    {"Decimal", {0xF0, 0x0B, 0xFF, 129}, "001"},
    // 1111 1111101001 (1000 + 1: out of range) ...
    {"DecimalValueOutOfRange", {0xFF, 0xA7, 0xFF, 0xFD}, std::nullopt},
    // The four bits after the unlatch carry one more digit (7 + 1): ... 1000.
    {"DecimalLastDigit", {0xF0, 0x0B, 0xF8}, "0017"},
    // Fill bits that are neither a digit nor all ones.
    {"DecimalBadFill", {0xF0, 0x0B, 0xF0}, std::nullopt},
    // Two ones past six would be a fill of 01 only where two bits are left:
    // 1111 0000000010 0000000011 111111 01 = F0 08 03 FD (001, 002).
    {"DecimalTwoBitFill", {0xF0, 0x08, 0x03, 0xFD}, "001002"},
};

class CodeOneStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(CodeOneStream, ReadsOrRefuses) {
    const StreamCase& c = GetParam();
    EXPECT_EQ(codeOneDataBytes(c.codewords), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Codewords, CodeOneStream, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::verify
