#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode/byte_matrix.h"
#include "encode/mask_penalty.h"
#include "encode/module_grid.h"

namespace tervona::encode {
namespace {

// Rows of '1' (dark) and '0' (light).
TModuleGrid Grid(const std::vector<std::string>& rows) {
    TByteMatrix matrix(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < matrix.Height(); ++y) {
        for (int x = 0; x < matrix.Width(); ++x) matrix.SetBoolean(x, y, rows[y][x] == '1');
    }
    return TModuleGrid::FromByteMatrix(matrix);
}

struct PenaltyCase {
    const char* name;
    std::vector<std::string> rows;
    int rule1, rule2, rule3;
};

void PrintTo(const PenaltyCase& c, std::ostream* os) { *os << c.name; }

class PenaltyRules : public ::testing::TestWithParam<PenaltyCase> {};

INSTANTIATE_TEST_SUITE_P(
    HandMade, PenaltyRules,
    ::testing::Values(
        // One row: runs count per row, columns of height 1 never reach five.
        PenaltyCase{"run_of_four_scores_nothing", {"1111010"}, 0, 0, 0},
        PenaltyCase{"run_of_five_scores_3", {"0111110"}, 3, 0, 0},
        PenaltyCase{"run_of_seven_scores_5", {"1111111"}, 5, 0, 0},
        PenaltyCase{"two_runs_score_apart", {"11111011111"}, 6, 0, 0},
        // A column of five dark cells and the rows of one cell.
        PenaltyCase{"column_run", {"1", "1", "1", "1", "1"}, 3, 0, 0},
        // Runs stop at the end of a row.
        PenaltyCase{"runs_do_not_wrap", {"00111", "11000"}, 0, 0, 0},
        // 2 x 2 squares, overlapping ones included.
        PenaltyCase{"one_square", {"10", "10"}, 0, 0, 0},
        PenaltyCase{"square_of_dark", {"11", "11"}, 0, 3, 0},
        PenaltyCase{"three_by_two_has_two_squares", {"000", "000"}, 0, 6, 0},
        PenaltyCase{"three_by_three_has_four_squares", {"111", "111", "111"}, 0, 12, 0},
        // Finder-like pattern with four light cells after it, at x = 0.
        PenaltyCase{"finder_then_light", {"10111010000"}, 0, 0, 40},
        // With four light cells on both sides it still scores once.
        PenaltyCase{"finder_light_both_sides", {"000010111010000"}, 0, 0, 40},
        // Ending at the right edge with the light run on the left.
        PenaltyCase{"finder_at_right_edge", {"00001011101"}, 0, 0, 40},
        // At the right edge but only three light cells on the left: the
        // fourth would lie outside the symbol.
        PenaltyCase{"finder_too_close_to_the_left_edge", {"0001011101"}, 0, 0, 0},
        // Light run of three after it: not enough.
        PenaltyCase{"finder_with_short_light_run", {"1011101000"}, 0, 0, 0},
        // The same pattern down a column.
        PenaltyCase{"finder_in_a_column", {"1", "0", "1", "1", "1", "0", "1", "0", "0", "0", "0"}, 0, 0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PenaltyRules, ScoreRunsSquaresAndFinderLikePatterns) {
    const PenaltyCase& c = GetParam();
    const TModuleGrid grid = Grid(c.rows);
    EXPECT_EQ(MaskPenaltyRule1(grid), c.rule1);
    EXPECT_EQ(MaskPenaltyRule2(grid), c.rule2);
    EXPECT_EQ(MaskPenaltyRule3(grid), c.rule3);
}

struct BalanceCase {
    int dark, cells, score;
};

class BalanceRule : public ::testing::TestWithParam<BalanceCase> {};

INSTANTIATE_TEST_SUITE_P(Shares, BalanceRule,
                         ::testing::Values(BalanceCase{11, 20, 10},      // exactly 55 %
                                           BalanceCase{549, 1000, 0},    // 54.9 %
                                           BalanceCase{9, 20, 10},       // exactly 45 %
                                           BalanceCase{451, 1000, 0},    // 45.1 %
                                           BalanceCase{10, 20, 0},       // 50 %
                                           BalanceCase{12, 20, 20},      // 60 %
                                           BalanceCase{0, 20, 100},      // all light
                                           BalanceCase{20, 20, 100}));   // all dark

TEST_P(BalanceRule, ScoresTenPerWholeFivePercentAwayFromHalf) {
    const BalanceCase& c = GetParam();
    TByteMatrix matrix(c.cells, 1);
    for (int x = 0; x < c.dark; ++x) matrix.SetBoolean(x, 0, true);
    EXPECT_EQ(MaskPenaltyRule4(TModuleGrid::FromByteMatrix(matrix)), c.score);
}

}  // namespace
}  // namespace tervona::encode
