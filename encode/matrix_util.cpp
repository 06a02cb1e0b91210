/*
 * Lays out QR symbols along two paths. EmbedFunctionPatterns clears a byte matrix to empty (read
 * back as -1) and fills in every pattern that does not depend on the data. DataCellOrder then
 * lists the still-empty cells in the order the data fills them. BuildMatrix takes the other path:
 * PlaceDataBits drops the data bits on the version template's data cells, and BuildMaskedSymbol
 * XORs them into the template's grid for the chosen mask and sets the dark format bits.
 */
#include "encode/matrix_util.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "encode/version.h"
#include "encode/version_template.h"

namespace tervona::encode {

namespace {

constexpr int kTypeInfoPoly = 0x537;     // x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
constexpr int kTypeInfoMask = 0x5412;
constexpr int kVersionInfoPoly = 0x1F25;  // x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1

// Where bit i of the format information goes next to the top-left finder.
constexpr int kTypeInfoCells[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                       {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};

int BitWidth(int value) { return static_cast<int>(std::bit_width(static_cast<unsigned>(value))); }

// The remainder of value divided by poly as polynomials over GF(2).
int BchRemainder(int value, int poly) {
    while (BitWidth(value) >= BitWidth(poly)) value ^= poly << (BitWidth(value) - BitWidth(poly));
    // The loop cancels the leading bit until fewer bits than poly remain, so at most 10 bits are
    // left for the format code and 12 for the version code, which is exactly the room the callers
    // shift the data left by.
    return value;
}

// ring is the max-norm distance from the centre, and only ring 2 is light, which gives a dark 3 x
// 3 core, a light ring and a dark border. Example: dx 1, dy 5 gives max(2, 2) = 2, so that cell is
// light.
void EmbedFinder(TByteMatrix& matrix, int left, int top) {
    for (int dy = 0; dy < 7; ++dy) {
        for (int dx = 0; dx < 7; ++dx) {
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            matrix.SetInteger(left + dx, top + dy, ring == 2 ? 0 : 1);
        }
    }
}

void EmbedSeparators(TByteMatrix& matrix) {
    const int w = matrix.Width();
    for (int i = 0; i < 8; ++i) {
        matrix.SetInteger(i, 7, 0);
        matrix.SetInteger(w - 8 + i, 7, 0);
        matrix.SetInteger(i, w - 8, 0);
    }
    for (int i = 0; i < 7; ++i) {
        matrix.SetInteger(7, i, 0);
        matrix.SetInteger(w - 8, i, 0);
        matrix.SetInteger(7, w - 7 + i, 0);
    }
}

// Each pair of listed coordinates is a centre, skipped when a finder already owns it. In the 5 x 5
// pattern only distance 1 is light.
void EmbedAlignmentPatterns(int version, TByteMatrix& matrix) {
    const std::vector<int>& centers = TVersion::GetVersionForNumber(version).GetAlignmentPatternCenters();
    for (const int y : centers) {
        for (const int x : centers) {
            // Centres inside a finder pattern are taken already.
            if (matrix.Get(x, y) != -1) continue;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    matrix.SetInteger(x + dx, y + dy, std::max(std::abs(dx), std::abs(dy)) == 1 ? 0 : 1);
                }
            }
        }
    }
}

// Even positions are dark: i 8 gives (8 + 1) % 2 = 1. Only empty cells are written, so alignment
// patterns crossing row or column 6 keep their modules, which means they must be placed before
// this.
void EmbedTimingPatterns(TByteMatrix& matrix) {
    for (int i = 8; i < matrix.Width() - 8; ++i) {
        const int bit = (i + 1) % 2;
        if (matrix.Get(i, 6) == -1) matrix.SetInteger(i, 6, bit);
        if (matrix.Get(6, i) == -1) matrix.SetInteger(6, i, bit);
    }
}

// Zeroing the 30 format cells makes DataCellOrder skip them and leaves EmbedTypeInfo only the dark
// bits to set.
void ReserveTypeInfo(TByteMatrix& matrix) {
    const int w = matrix.Width();
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < 15; ++i) {
            const TMatrixUtil::TCell cell = TMatrixUtil::TypeInfoCell(copy, i, w);
            matrix.SetInteger(cell[0], cell[1], 0);
        }
    }
}

void EmbedVersionInfo(int version, TByteMatrix& matrix) {
    if (version < 7) return;
    const int bits = TMatrixUtil::MakeVersionInfoBits(version);
    const int w = matrix.Width();
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < 18; ++i) {
            const TMatrixUtil::TCell cell = TMatrixUtil::VersionInfoCell(copy, i, w);
            matrix.SetInteger(cell[0], cell[1], (bits >> i) & 1);
        }
    }
}

}  // namespace

void TMatrixUtil::BuildMatrix(const TBitArray& dataBits, const TErrorCorrectionLevel& ecLevel, int version,
                              int maskPattern, TByteMatrix& matrix) {
    TModuleGrid symbol;
    BuildMaskedSymbol(PlaceDataBits(dataBits, version), ecLevel, version, maskPattern, symbol);
    symbol.ToByteMatrix(matrix);
}

// Order matters here: finders must come before alignment patterns, whose centre check needs them,
// and alignment patterns must come before timing, which fills only empty cells.
void TMatrixUtil::EmbedFunctionPatterns(int version, TByteMatrix& matrix) {
    const int w = matrix.Width();
    matrix.Clear(TByteMatrix::kEmpty);
    EmbedFinder(matrix, 0, 0);
    EmbedFinder(matrix, w - 7, 0);
    EmbedFinder(matrix, 0, w - 7);
    EmbedSeparators(matrix);
    matrix.SetInteger(8, w - 8, 1);  // the dark module
    EmbedAlignmentPatterns(version, matrix);
    EmbedTimingPatterns(matrix);
    ReserveTypeInfo(matrix);
    EmbedVersionInfo(version, matrix);
}

// Column pairs go from right to left, alternately up and down, with the right column before the
// left in each row. With w 21, pair 20/19 runs up to row 0 and y ends at -1. The direction then
// flips to +1 and y becomes 0, so pair 18/17 runs down.
std::vector<TMatrixUtil::TCell> TMatrixUtil::DataCellOrder(const TByteMatrix& matrix) {
    std::vector<TCell> cells;
    const int w = matrix.Width();
    int direction = -1;
    int y = w - 1;
    for (int x = w - 1; x > 0; x -= 2) {
        // After this, x goes 5, 3, 1, ending with columns 1 and 0.
        if (x == 6) x = 5;  // skip the vertical timing pattern
        for (; y >= 0 && y < w; y += direction) {
            for (int column = x; column >= x - 1; --column) {
                if (matrix.Get(column, y) == -1) {
                    cells.push_back({static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(y)});
                }
            }
        }
        direction = -direction;
        y += direction;
    }
    return cells;
}

// Bit k is read as bit k & 31 of word k >> 5 and darkens the template's k-th data cell. Taking the
// smaller count drops bits past the last cell and leaves cells past the last bit light.
TModuleGrid TMatrixUtil::PlaceDataBits(const TBitArray& dataBits, int version) {
    const TVersionTemplate& layout = TVersionTemplate::ForVersion(version);
    TModuleGrid placed(layout.Dimension, layout.Dimension);
    // Cells past the codewords are remainder cells: light before masking.
    const int bits = std::min<int>(dataBits.GetSize(), static_cast<int>(layout.DataCells.size()));
    const std::vector<std::uint32_t>& words = dataBits.GetBits();
    for (int k = 0; k < bits; ++k) {
        if ((words[k >> 5] >> (k & 31)) & 1u) placed.SetDark(layout.DataCells[k][0], layout.DataCells[k][1]);
    }
    return placed;
}

void TMatrixUtil::BuildMaskedSymbol(const TModuleGrid& placedData, const TErrorCorrectionLevel& ecLevel,
                                    int version, int maskPattern, TModuleGrid& symbol) {
    // maskPattern must be 0..7. After the XOR, a cell is dark where exactly one of the masked grid
    // and the data grid is dark.
    symbol = TVersionTemplate::ForVersion(version).MaskedFunctionPatterns[maskPattern];
    symbol.XorWith(placedData);
    EmbedTypeInfo(ecLevel, maskPattern, symbol);
}

// The level's bits sit above the 3-bit mask (level bits 1 with mask 0 give 8). This value is
// shifted up 10 places and its 10-bit remainder is appended before the XOR.
int TMatrixUtil::MakeTypeInfoBits(const TErrorCorrectionLevel& ecLevel, int maskPattern) {
    const int value = (ecLevel.Bits() << 3) | maskPattern;
    return ((value << 10) | BchRemainder(value << 10, kTypeInfoPoly)) ^ kTypeInfoMask;
}

void TMatrixUtil::EmbedTypeInfo(const TErrorCorrectionLevel& ecLevel, int maskPattern, TModuleGrid& symbol) {
    // The format cells are light in the function patterns, so only the dark
    // bits need writing.
    const int bits = MakeTypeInfoBits(ecLevel, maskPattern);
    const int w = symbol.Width();
    for (int i = 0; i < 15; ++i) {
        if (((bits >> i) & 1) == 0) continue;
        for (int copy = 0; copy < 2; ++copy) {
            const TCell cell = TypeInfoCell(copy, i, w);
            symbol.SetDark(cell[0], cell[1]);
        }
    }
}

int TMatrixUtil::MakeVersionInfoBits(int version) {
    return (version << 12) | BchRemainder(version << 12, kVersionInfoPoly);
}

// In copy 1, bits 0-7 lie on row 8 leftwards from column w - 1, and bits 8-14 lie down column 8
// from row w - 7. With w 21, bit 0 is (20, 8) and bit 8 is (8, 14).
TMatrixUtil::TCell TMatrixUtil::TypeInfoCell(int copy, int bit, int width) {
    const auto cell = [](int x, int y) { return TCell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; };
    if (copy == 0) return cell(kTypeInfoCells[bit][0], kTypeInfoCells[bit][1]);
    return bit < 8 ? cell(width - 1 - bit, 8) : cell(8, width - 15 + bit);
}

// Example: w 45 and bit 4 give across 1 and down 34 + 1 = 35, so the cell is (1, 35) in copy 0 and
// (35, 1) in copy 1.
TMatrixUtil::TCell TMatrixUtil::VersionInfoCell(int copy, int bit, int width) {
    const auto across = static_cast<std::uint8_t>(bit / 3);
    const auto down = static_cast<std::uint8_t>(width - 11 + bit % 3);
    return copy == 0 ? TCell{across, down} : TCell{down, across};
}

}  // namespace tervona::encode
