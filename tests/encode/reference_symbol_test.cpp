// The fast matrix builder and penalty against a literal, cell-by-cell
// construction: every version, every mask, many data streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "encode/bit_array.h"
#include "encode/byte_matrix.h"
#include "encode/encoder.h"
#include "encode/mask_penalty.h"
#include "encode/mask_util.h"
#include "encode/matrix_util.h"
#include "encode/module_grid.h"
#include "encode/qr_code.h"
#include "encode/version.h"

namespace tervona::encode {
namespace {

using Grid = std::vector<std::vector<int>>;  // [y][x], -1 empty

// Every comparison uses this one level, so the reference and the builder write the same format
// bits.
const TErrorCorrectionLevel kLevelL(1);

// Draws a finder (size 7) or alignment (size 5) pattern by ring, the larger of the distances from
// the centre. Only the ring one step inside the outer edge is light. For size 7, cell dx 1, dy 3
// has max(|2 - 6|, |6 - 6|) / 2 = 2, and 3 - 2 = 1 makes it light.
void Pattern(Grid& g, int left, int top, int size) {
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            const int ring = std::max(std::abs(2 * dx - (size - 1)), std::abs(2 * dy - (size - 1))) / 2;
            g[top + dy][left + dx] = (size - 1) / 2 - ring == 1 ? 0 : 1;
        }
    }
}

// Every step of the construction written out plainly, in its order.
Grid ReferenceMatrix(const TBitArray& data, int version, int mask) {
    const int w = 17 + 4 * version;
    // -1 marks a free cell, which the data placement below fills; every function pattern must be
    // written before it.
    Grid g(w, std::vector<int>(w, -1));
    Pattern(g, 0, 0, 7);
    Pattern(g, w - 7, 0, 7);
    Pattern(g, 0, w - 7, 7);
    // Light separators run along row 7 and column 7 beside each finder.
    for (int i = 0; i < 8; ++i) g[7][i] = g[7][w - 8 + i] = g[w - 8][i] = 0;
    for (int i = 0; i < 7; ++i) g[i][7] = g[i][w - 8] = g[w - 7 + i][7] = 0;
    // Single dark module at x = 8, y = w - 8.
    g[w - 8][8] = 1;
    const std::vector<int>& centres = TVersion::GetVersionForNumber(version).GetAlignmentPatternCenters();
    for (const int y : centres) {
        for (const int x : centres) {
            // Alignment centres whose cell is already taken, those overlapping a finder, are
            // skipped.
            if (g[y][x] == -1) Pattern(g, x - 2, y - 2, 5);
        }
    }
    // Timing patterns in row 6 and column 6, dark on even indices, are written only into free
    // cells so the alignment patterns stay.
    for (int i = 8; i <= w - 9; ++i) {
        if (g[6][i] == -1) g[6][i] = i % 2 == 0 ? 1 : 0;
        if (g[i][6] == -1) g[i][6] = i % 2 == 0 ? 1 : 0;
    }
    const int format = TMatrixUtil::MakeTypeInfoBits(kLevelL, mask);
    // (x, y) places of format bits 0 to 14 around the top-left finder; the second copy puts bits 0
    // to 7 leftwards from the right end of row 8 and bits 8 to 14 down column 8 from y = w - 7.
    const int first[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                              {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    for (int i = 0; i < 15; ++i) {
        const int bit = (format >> i) & 1;
        g[first[i][1]][first[i][0]] = bit;
        if (i < 8) g[8][w - 1 - i] = bit; else g[w - 15 + i][8] = bit;
    }
    if (version >= 7) {
        const int info = TMatrixUtil::MakeVersionInfoBits(version);
        for (int i = 0; i < 6; ++i) {
            // 18 version bits in 6 x 3 blocks: rows w - 11 to w - 9 at the bottom left, and the
            // same bits transposed at the top right.
            for (int j = 0; j < 3; ++j) g[w - 11 + j][i] = g[i][w - 11 + j] = (info >> (3 * i + j)) & 1;
        }
    }
    // Fills free cells in two-column strips from the right, going up then down and right column
    // first. Bits past the end of the data are 0, and each bit is XORed with the mask. After a
    // strip y overshoots by one, so flipping direction and stepping once puts it back on the edge
    // row, e.g. -1 becomes 0.
    int k = 0, direction = -1, y = w - 1;
    for (int x = w - 1; x > 0; x -= 2) {
        // Column 6 holds the vertical timing pattern, so the strips shift one column left and pair
        // 5/4, 3/2, 1/0.
        if (x == 6) x = 5;
        while (y >= 0 && y < w) {
            for (const int column : {x, x - 1}) {
                if (g[y][column] != -1) continue;
                int bit = k < data.GetSize() ? data.Get(k++) : 0;
                if (TMaskUtil::GetDataMaskBit(mask, column, y)) bit ^= 1;
                g[y][column] = bit;
            }
            y += direction;
        }
        direction = -direction;
        y += direction;
    }
    return g;
}

// Penalty counted literally, with rows and then columns read through the transposed accessor. Runs
// score 3 at length 5 and 1 per extra cell, so a run of 7 scores 5. Each 1011101 with four light
// cells after or before it inside the line scores 40, only once even when both sides qualify.
// Every 2 x 2 block of one colour scores 3, overlapping blocks included, and the balance adds 10
// per whole 5 % away from half.
int ReferencePenalty(const Grid& g) {
    const int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
    auto at = [&](int x, int y, bool transposed) { return transposed ? g[x][y] : g[y][x]; };
    int score = 0;
    for (const bool transposed : {false, true}) {
        const int lines = transposed ? w : h, length = transposed ? h : w;
        for (int line = 0; line < lines; ++line) {
            int run = 0, previous = -1;
            for (int i = 0; i < length; ++i) {
                const int cell = at(i, line, transposed);
                run = cell == previous ? run + 1 : 1;
                previous = cell;
                if (run == 5) score += 3; else if (run > 5) score += 1;
            }
            for (int i = 0; i + 6 < length; ++i) {
                const int pattern[7] = {1, 0, 1, 1, 1, 0, 1};
                bool match = true;
                for (int j = 0; j < 7; ++j) match = match && at(i + j, line, transposed) == pattern[j];
                if (!match) continue;
                // The after side needs cells i + 7 to i + 10 inside the line and the before side
                // needs i - 4 >= 0; cells beyond the edge don't count as light.
                bool after = i + 10 < length, before = i - 4 >= 0;
                for (int j = 0; j < 4; ++j) {
                    after = after && at(i + 7 + j, line, transposed) == 0;
                    before = before && at(i - 4 + j, line, transposed) == 0;
                }
                if (after || before) score += 40;
            }
        }
    }
    int dark = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            dark += g[y][x];
            if (x + 1 < w && y + 1 < h && g[y][x] == g[y][x + 1] && g[y][x] == g[y + 1][x] && g[y][x] == g[y + 1][x + 1]) {
                score += 3;
            }
        }
    }
    const double percent = 100.0 * dark / (static_cast<double>(w) * h);
    // Floating division keeps the share exact. 12 dark of 20 is 60 %, and floor(10 / 5) = 2 gives
    // 20; 11 of 20 is 55 %, which gives 10.
    return score + 10 * static_cast<int>(std::floor(std::fabs(percent - 50.0) / 5.0));
}

TByteMatrix ToMatrix(const Grid& g) {
    TByteMatrix matrix(static_cast<int>(g[0].size()), static_cast<int>(g.size()));
    for (int y = 0; y < matrix.Height(); ++y) {
        for (int x = 0; x < matrix.Width(); ++x) matrix.SetInteger(x, y, g[y][x]);
    }
    return matrix;
}

TBitArray RandomCodewords(int version, std::mt19937& random) {
    TBitArray bits;
    // One random byte for each codeword the version holds, so both constructions place the same
    // bit stream.
    for (int i = TVersion::GetVersionForNumber(version).GetTotalCodewords(); i > 0; --i) bits.AppendBits(random() % 256, 8);
    return bits;
}

// Every version 1 to 40 with all eight masks: the builder's matrix and CalculateMaskPenalty must
// equal the literal construction and count.
TEST(ReferenceSymbol, EveryVersionAndMaskBuildsTheSameMatrixAndPenalty) {
    std::mt19937 random(40);
    for (int version = 1; version <= 40; ++version) {
        const TBitArray data = RandomCodewords(version, random);
        const int size = 17 + 4 * version;
        for (int mask = 0; mask < 8; ++mask) {
            const Grid reference = ReferenceMatrix(data, version, mask);
            TByteMatrix built(size, size);
            TMatrixUtil::BuildMatrix(data, kLevelL, version, mask, built);
            ASSERT_EQ(built.GetArray(), ToMatrix(reference).GetArray()) << "version " << version << " mask " << mask;
            ASSERT_EQ(TEncoder::CalculateMaskPenalty(built), ReferencePenalty(reference))
                << "version " << version << " mask " << mask;
        }
    }
}

TEST(ReferenceSymbol, MaskChoiceTakesTheFirstLowestPenalty) {
    std::mt19937 random(8);
    for (int trial = 0; trial < 60; ++trial) {
        const int version = 1 + static_cast<int>(random() % 40);
        const TBitArray data = RandomCodewords(version, random);
        int bestMask = -1, bestPenalty = INT_MAX;
        for (int mask = 0; mask < 8; ++mask) {
            const int penalty = ReferencePenalty(ReferenceMatrix(data, version, mask));
            // Strict < keeps the earliest mask when penalties tie, and ChooseMaskPattern is
            // expected to return that mask and fill symbol with its matrix.
            if (penalty < bestPenalty) bestPenalty = penalty, bestMask = mask;
        }
        TModuleGrid symbol;
        ASSERT_EQ(TEncoder::ChooseMaskPattern(data, kLevelL, version, symbol), bestMask) << "version " << version;
        TByteMatrix chosen(symbol.Width(), symbol.Height());
        symbol.ToByteMatrix(chosen);
        EXPECT_EQ(chosen.GetArray(), ToMatrix(ReferenceMatrix(data, version, bestMask)).GetArray());
    }
}

TEST(ReferenceSymbol, EqualLowestPenaltiesGoToTheLowerMask) {
    // Small symbols share their lowest penalty between masks now and then:
    // find such a data stream and check which mask wins.
    std::mt19937 random(18004);
    // Searches up to 20000 random version 1 streams for a tie in the lowest penalty and checks
    // only the first one found; the test fails if none turns up.
    for (int trial = 0; trial < 20000; ++trial) {
        const TBitArray data = RandomCodewords(1, random);
        std::vector<int> penalties;
        for (int mask = 0; mask < 8; ++mask) penalties.push_back(ReferencePenalty(ReferenceMatrix(data, 1, mask)));
        const int lowest = *std::min_element(penalties.begin(), penalties.end());
        if (std::count(penalties.begin(), penalties.end(), lowest) < 2) continue;
        const int firstLowest = static_cast<int>(std::find(penalties.begin(), penalties.end(), lowest) - penalties.begin());
        TModuleGrid symbol;
        EXPECT_EQ(TEncoder::ChooseMaskPattern(data, kLevelL, 1, symbol), firstLowest);
        return;
    }
    FAIL() << "no data stream with two masks of equal lowest penalty";
}

TEST(ReferenceSymbol, PenaltyOfAnyRectangleMatchesTheLiteralCount) {
    // Sizes around the word boundaries of the packed rows and columns.
    std::mt19937 random(5);
    // Widths and heights straddle multiples of 64, and dark shares of 3, 50 and 97 % give long
    // runs of each colour as well as mixed ones.
    for (const int width : {1, 4, 7, 11, 63, 64, 65, 127, 128, 129, 177, 190}) {
        for (const int height : {1, 5, 12, 64, 65, 130}) {
            for (const int darkPercent : {3, 50, 97}) {
                Grid g(height, std::vector<int>(width));
                for (auto& row : g) {
                    for (int& cell : row) cell = static_cast<int>(random() % 100) < darkPercent ? 1 : 0;
                }
                const TModuleGrid grid = TModuleGrid::FromByteMatrix(ToMatrix(g));
                ASSERT_EQ(CalculateMaskPenalty(grid), ReferencePenalty(g)) << width << " x " << height;
            }
        }
    }
}

}  // namespace
}  // namespace tervona::encode
