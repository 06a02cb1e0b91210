#include "encode/mask_penalty.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tervona::encode {

namespace {

using Word = std::uint64_t;

// Bits set in a word. Without a popcount instruction in the target,
// std::popcount becomes a library call, which costs more than this.
inline int Count(Word x) {
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
#endif
}

// Lines of `length` bits, `words` words each: lanes are the bit positions,
// and the scans below walk along the lines, one word column at a time, so
// each step looks at up to 64 lanes in the crossing direction.
struct Lines {
    const std::vector<Word>& bits;
    int count;
    int length;
    int words;

    Word At(int line, int word) const { return bits[static_cast<std::size_t>(line) * words + word]; }
    // The lowest `lanes` lanes (clipped to 0..64).
    static Word LowLanes(int lanes) {
        if (lanes <= 0) return 0;
        return lanes >= 64 ? ~Word{0} : (Word{1} << lanes) - 1;
    }
    // Lanes of a word column that lie inside the lines.
    Word LaneMask(int word) const { return LowLanes(length - 64 * word); }
    // The same word shifted down one lane, the next word's lowest lane on top.
    Word NextLane(int line, int word) const {
        return At(line, word) >> 1 | (word + 1 < words ? At(line, word + 1) << 63 : 0);
    }
};

int RunScore(const Lines& lines) {
    int score = 0;
    for (int w = 0; w < lines.words; ++w) {
        const Word lanes = lines.LaneMask(w);
        Word previousRun = 0;
        for (int t = 0; t + 4 < lines.count; ++t) {
            const Word a = lines.At(t, w), b = lines.At(t + 1, w), c = lines.At(t + 2, w);
            const Word d = lines.At(t + 3, w), e = lines.At(t + 4, w);
            // Lanes where cells t .. t + 4 are equal; a run of k scores k - 4
            // such windows plus 2 where it starts.
            const Word run = ~(a ^ b) & ~(b ^ c) & ~(c ^ d) & ~(d ^ e) & lanes;
            score += Count(run) + 2 * Count(run & ~previousRun);
            previousRun = run;
        }
    }
    return score;
}

Word LightFour(const Lines& lines, int t, int w) {
    return ~(lines.At(t, w) | lines.At(t + 1, w) | lines.At(t + 2, w) | lines.At(t + 3, w));
}

int FinderScore(const Lines& lines) {
    int score = 0;
    for (int w = 0; w < lines.words; ++w) {
        for (int t = 0; t + 6 < lines.count; ++t) {
            const Word pattern = lines.At(t, w) & ~lines.At(t + 1, w) & lines.At(t + 2, w) & lines.At(t + 3, w) &
                                 lines.At(t + 4, w) & ~lines.At(t + 5, w) & lines.At(t + 6, w);
            if (pattern == 0) continue;
            Word light = 0;
            if (t + 10 < lines.count) light |= LightFour(lines, t + 7, w);
            if (t >= 4) light |= LightFour(lines, t - 4, w);
            score += 40 * Count(pattern & light);
        }
    }
    return score;
}

Lines ByRows(const TModuleGrid& grid) { return {grid.Rows(), grid.Height(), grid.Width(), grid.RowWords()}; }
Lines ByColumns(const TModuleGrid& grid) {
    return {grid.Columns(), grid.Width(), grid.Height(), grid.ColumnWords()};
}

}  // namespace

int MaskPenaltyRule1(const TModuleGrid& grid) {
    // Walking down the rows examines the columns, and the other way round.
    return RunScore(ByRows(grid)) + RunScore(ByColumns(grid));
}

int MaskPenaltyRule2(const TModuleGrid& grid) {
    const Lines rows = ByRows(grid);
    int blocks = 0;
    for (int w = 0; w < rows.words; ++w) {
        // Squares start at columns x whose right neighbour x + 1 is in the row.
        const Word lanes = Lines::LowLanes(rows.length - 1 - 64 * w);
        for (int y = 0; y + 1 < rows.count; ++y) {
            const Word a = rows.At(y, w), b = rows.At(y + 1, w);
            const Word aRight = rows.NextLane(y, w), bRight = rows.NextLane(y + 1, w);
            blocks += Count(~(a ^ b) & ~(aRight ^ bRight) & ~(a ^ aRight) & lanes);
        }
    }
    return 3 * blocks;
}

int MaskPenaltyRule3(const TModuleGrid& grid) { return FinderScore(ByRows(grid)) + FinderScore(ByColumns(grid)); }

int MaskPenaltyRule4(const TModuleGrid& grid) {
    int dark = 0;
    for (const Word word : grid.Rows()) dark += Count(word);
    const double cells = static_cast<double>(grid.Width()) * grid.Height();
    const double percent = 100.0 * dark / cells;
    return 10 * static_cast<int>(std::floor(std::fabs(percent - 50.0) / 5.0));
}

int CalculateMaskPenalty(const TModuleGrid& grid) {
    return MaskPenaltyRule1(grid) + MaskPenaltyRule2(grid) + MaskPenaltyRule3(grid) + MaskPenaltyRule4(grid);
}

}  // namespace tervona::encode
