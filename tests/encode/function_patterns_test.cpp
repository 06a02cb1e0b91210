/*
 * Checks the fixed parts of the QR matrix that TMatrixUtil builds: the 15-bit format and 18-bit
 * version words, where both copies of each land, timing cells, the dark module, alignment patterns
 * and the number of cells left for data. Expected words come both from tables of ISO/IEC 18004 and
 * from an independent long division on strings of '0' and '1' done by PaperBch. Build runs the
 * full BuildMatrix path with empty data. Most pattern tests instead call EmbedFunctionPatterns on
 * a fresh matrix, where -1 marks a cell that no pattern set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "encode/bit_array.h"
#include "encode/byte_matrix.h"
#include "encode/error_correction_level.h"
#include "encode/matrix_util.h"
#include "encode/version.h"

namespace tervona::encode {
namespace {

const TErrorCorrectionLevel kLevelL(1);

// Remainder of value * 2^shift divided by poly, by long division on a string
// of bits, as one would do it on paper.
std::string PaperBch(int value, int valueBits, int poly, int shift) {
    // The dividend is the value's low bits followed by shift zeros. The divisor is the low shift +
    // 1 bits of poly; 0x537, for example, gives 11 bits for a 10-bit remainder.
    std::string word = std::bitset<32>(value).to_string().substr(32 - valueBits) + std::string(shift, '0');
    const std::string divisor = std::bitset<32>(poly).to_string().substr(32 - (shift + 1));
    // Wherever the leading bit is 1, the divisor is XORed in beneath it. After the last position,
    // only the final shift characters can be non-zero, and they form the remainder.
    for (std::size_t i = 0; i + divisor.size() <= word.size(); ++i) {
        if (word[i] == '0') continue;
        for (std::size_t j = 0; j < divisor.size(); ++j) word[i + j] = word[i + j] == divisor[j] ? '0' : '1';
    }
    // Returns the value bits followed by the remainder: the unmasked BCH codeword, most
    // significant bit first.
    return std::bitset<32>(value).to_string().substr(32 - valueBits) + word.substr(word.size() - shift);
}

// Low count bits of value, most significant first; count may be at most 32.
std::string Bits(int value, int count) { return std::bitset<32>(value).to_string().substr(32 - count); }

// Size comes from the version table (version 3 gives 29). Format and version words depend on the
// mask and version, so they are written here together with the patterns.
TByteMatrix Build(int version, int mask, const TBitArray& data = {}) {
    const int size = TVersion::GetVersionForNumber(version).GetDimensionForVersion();
    TByteMatrix matrix(size, size);
    TMatrixUtil::BuildMatrix(data, kLevelL, version, mask, matrix);
    return matrix;
}

// Level L rows of the format information table of ISO/IEC 18004 (bit 14 first).
TEST(FormatInformation, MatchesTheStandardForEveryMask) {
    const std::vector<std::string> standard = {"111011111000100", "111001011110011", "111110110101010",
                                               "111100010011101", "110011000101111", "110001100011000",
                                               "110110001000001", "110100101110110"};
    for (int mask = 0; mask < 8; ++mask) {
        const int bits = TMatrixUtil::MakeTypeInfoBits(kLevelL, mask);
        EXPECT_EQ(Bits(bits, 15), standard[mask]) << "mask " << mask;
        // Level L's two indicator bits are 01, so the five data bits are 01 followed by the mask.
        // Mask 0 gives 01000, which is 8.
        const std::string paper = PaperBch(8 + mask, 5, 0x537, 10);
        // XOR with 0x5412 removes the format mask. For mask 0, 111011111000100 becomes
        // 010001111010110, which is 01000 followed by the remainder 1111010110.
        EXPECT_EQ(Bits(bits ^ 0x5412, 15), paper) << "mask " << mask;
    }
}

TEST(FormatInformation, BothCopiesSitWhereTheReaderLooks) {
    const int version = 3, size = 29;
    for (int mask = 0; mask < 8; ++mask) {
        const TByteMatrix matrix = Build(version, mask);
        // Bit i of the first copy sits at entry i (x, y). The list skips the cells with 6 as
        // either coordinate, where the timing patterns run.
        const std::vector<std::pair<int, int>> firstCopy = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                                            {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
        int first = 0, second = 0;
        for (int i = 0; i < 15; ++i) {
            first |= matrix.Get(firstCopy[i].first, firstCopy[i].second) << i;
            // Bits 0 to 7 are read from (size - 1 - i, 8); bits 8 to 14 from (8, size - 15 + i),
            // which is y from 22 to 28 when size is 29. The dark module at (8, size - 8) is passed
            // over.
            second |= (i < 8 ? matrix.Get(size - 1 - i, 8) : matrix.Get(8, size - 15 + i)) << i;
        }
        EXPECT_EQ(first, TMatrixUtil::MakeTypeInfoBits(kLevelL, mask)) << "mask " << mask;
        EXPECT_EQ(second, TMatrixUtil::MakeTypeInfoBits(kLevelL, mask)) << "mask " << mask;
    }
}

// Version information of ISO/IEC 18004 Annex D (bit 17 first).
TEST(VersionInformation, MatchesTheStandardForVersions7To40) {
    const std::vector<std::string> standard = {
        "000111110010010100", "001000010110111100", "001001101010011001", "001010010011010011",
        "001011101111110110", "001100011101100010", "001101100001000111", "001110011000001101",
        "001111100100101000", "010000101101111000", "010001010001011101", "010010101000010111",
        "010011010100110010", "010100100110100110", "010101011010000011", "010110100011001001",
        "010111011111101100", "011000111011000100", "011001000111100001", "011010111110101011",
        "011011000010001110", "011100110000011010", "011101001100111111", "011110110101110101",
        "011111001001010000", "100000100111010101", "100001011011110000", "100010100010111010",
        "100011011110011111", "100100101100001011", "100101010000101110", "100110101001100100",
        "100111010101000001", "101000110001101001"};
    for (int version = 7; version <= 40; ++version) {
        const std::string bits = Bits(TMatrixUtil::MakeVersionInfoBits(version), 18);
        EXPECT_EQ(bits, standard[version - 7]) << "version " << version;
        // Version information carries no mask, so the raw BCH word must match directly. Version 7,
        // for example, is 000111 followed by a 12-bit remainder.
        EXPECT_EQ(bits, PaperBch(version, 6, 0x1F25, 12)) << "version " << version;
    }
}

TEST(VersionInformation, BothBlocksSitWhereTheReaderLooks) {
    // Version 6 sits just below the first version that carries the block, so it checks the
    // absence.
    for (const int version : {6, 7, 21, 40}) {
        const TByteMatrix matrix = Build(version, 0);
        const int size = matrix.Width();
        int lowerLeft = 0, upperRight = 0;
        for (int n = 0; n < 18; ++n) {
            // Bit n fills a 6 x 3 block, three cells per line, at (n / 3, size - 11 + n % 3); the
            // other copy swaps x and y.
            lowerLeft |= matrix.Get(n / 3, size - 11 + n % 3) << n;
            upperRight |= matrix.Get(size - 11 + n % 3, n / 3) << n;
        }
        const int expected = version >= 7 ? TMatrixUtil::MakeVersionInfoBits(version) : -1;
        if (version >= 7) {
            EXPECT_EQ(lowerLeft, expected) << "version " << version;
            EXPECT_EQ(upperRight, expected) << "version " << version;
        } else {
            // Below version 7 these cells carry data: no version block.
            TByteMatrix patterns(size, size);
            TMatrixUtil::EmbedFunctionPatterns(version, patterns);
            // The corner cell of where a block would be stays -1, meaning no pattern claimed it.
            EXPECT_EQ(patterns.Get(0, size - 11), -1);
        }
    }
}

TEST(FunctionPatterns, Version1HasTimingCellsAndTheDarkModuleButNoAlignment) {
    TByteMatrix patterns(21, 21);
    TMatrixUtil::EmbedFunctionPatterns(1, patterns);
    for (int i = 8; i <= 12; ++i) {
        EXPECT_EQ(patterns.Get(i, 6), i % 2 == 0 ? 1 : 0) << i;
        EXPECT_EQ(patterns.Get(6, i), i % 2 == 0 ? 1 : 0) << i;
    }
    // Dark module at (8, 4 * version + 9), which is (8, 13) for version 1.
    EXPECT_EQ(patterns.Get(8, 13), 1);
    // Everything between the finders that isn't timing or format is data.
    EXPECT_EQ(patterns.Get(10, 10), -1);
    EXPECT_EQ(patterns.Get(20, 20), -1);
    // 26 codewords of 8 bits, and version 1 has no remainder bits.
    EXPECT_EQ(TMatrixUtil::DataCellOrder(patterns).size(), 26u * 8u);
}

// A 5 x 5 alignment pattern (dark ring, light ring, dark centre) around (x, y).
bool IsAlignmentCentre(const TByteMatrix& m, int x, int y) {
    // The ring is the larger of |dx| and |dy|: rings 0 and 2 must be dark (1) and ring 1 light
    // (0). Callers keep (x, y) at least 2 cells from each edge, so every Get stays inside the
    // matrix.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int ring = std::max(std::abs(dx), std::abs(dy));
            if (m.Get(x + dx, y + dy) != (ring == 1 ? 0 : 1)) return false;
        }
    }
    return true;
}

TEST(FunctionPatterns, AlignmentPatternsSitOnTheListedCentres) {
    struct Case {
        int version;
        std::vector<std::pair<int, int>> centres;
    };
    const std::vector<Case> cases = {
        {2, {{18, 18}}},
        {7, {{6, 22}, {22, 6}, {22, 22}, {22, 38}, {38, 22}, {38, 38}}},
    };
    for (const Case& c : cases) {
        const int size = 17 + 4 * c.version;
        TByteMatrix patterns(size, size);
        TMatrixUtil::EmbedFunctionPatterns(c.version, patterns);
        // Counting over every possible centre also catches extra patterns. For version 7 the grid
        // 6, 22, 38 gives 9 places, and the 3 that overlap finders are left out, so 6 remain.
        int found = 0;
        for (int y = 2; y < size - 2; ++y) {
            for (int x = 2; x < size - 2; ++x) found += IsAlignmentCentre(patterns, x, y) ? 1 : 0;
        }
        EXPECT_EQ(found, static_cast<int>(c.centres.size())) << "version " << c.version;
        for (const auto& [x, y] : c.centres) EXPECT_TRUE(IsAlignmentCentre(patterns, x, y)) << x << "," << y;
    }
}

// Annex E's positions follow a rule: 6, then evenly stepped (an even step)
// down from size - 7, with version 32 the one exception to the step.
TEST(FunctionPatterns, AlignmentCentresFollowTheRuleOfTheStandard) {
    EXPECT_TRUE(TVersion::GetVersionForNumber(1).GetAlignmentPatternCenters().empty());
    for (int version = 2; version <= 40; ++version) {
        // Version 7: count 3, step (28 + 6 + 1) / 4 * 2 = 16, so the centres are 6, 38 - 16 = 22
        // and 38. For version 32 the formula would give (128 + 12 + 1) / 10 * 2 = 28, but 26 is
        // required instead.
        const int count = version / 7 + 2;
        const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
        std::vector<int> expected{6};
        for (int i = count - 2; i >= 0; --i) expected.push_back(version * 4 + 10 - i * step);
        EXPECT_EQ(TVersion::GetVersionForNumber(version).GetAlignmentPatternCenters(), expected) << "version " << version;
    }
}

TEST(FunctionPatterns, LeaveExactlyTheCodewordsAndRemainderBitsAsDataCells) {
    // Remainder bits per version (ISO/IEC 18004 Table 1).
    auto remainderBits = [](int v) {
        if (v >= 2 && v <= 6) return 7;
        if ((v >= 14 && v <= 20) || (v >= 28 && v <= 34)) return 3;
        if (v >= 21 && v <= 27) return 4;
        return 0;
    };
    for (int version = 1; version <= 40; ++version) {
        const int size = 17 + 4 * version;
        TByteMatrix patterns(size, size);
        TMatrixUtil::EmbedFunctionPatterns(version, patterns);
        // Every cell not taken by a function pattern must hold a codeword bit or a remainder bit.
        // Version 2, for example, has 44 codewords, so 352 + 7 = 359 cells.
        const int cells = static_cast<int>(TMatrixUtil::DataCellOrder(patterns).size());
        EXPECT_EQ(cells, 8 * TVersion::GetVersionForNumber(version).GetTotalCodewords() + remainderBits(version))
            << "version " << version;
    }
}

}  // namespace
}  // namespace tervona::encode
