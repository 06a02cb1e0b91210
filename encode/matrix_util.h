#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "encode/bit_array.h"
#include "encode/byte_matrix.h"
#include "encode/error_correction_level.h"
#include "encode/module_grid.h"

namespace tervona::encode {

// Builds the module matrix of a symbol: function patterns, format and
// version information, data modules in their zigzag order, data mask.
class TMatrixUtil {
public:
    // A cell as (column, row).
    using TCell = std::array<std::uint8_t, 2>;

    // Fills matrix (already sized for the version) completely from the final
    // codeword sequence.
    static void BuildMatrix(const TBitArray& dataBits, const TErrorCorrectionLevel& ecLevel, int version,
                            int maskPattern, TByteMatrix& matrix);

    // The parts of BuildMatrix, so that masks can be tried on a copy.
    // Everything that depends on neither data nor mask: finder patterns,
    // separators, dark module, alignment and timing patterns, version
    // information, and the format cells reserved as 0. Data cells stay empty.
    static void EmbedFunctionPatterns(int version, TByteMatrix& matrix);
    // The empty cells of a matrix in the order the data bits fill them.
    static std::vector<TCell> DataCellOrder(const TByteMatrix& matrix);
    // The unmasked data bits on their cells; every other cell light.
    static TModuleGrid PlaceDataBits(const TBitArray& dataBits, int version);
    // The complete symbol for a mask from the placed data bits.
    static void BuildMaskedSymbol(const TModuleGrid& placedData, const TErrorCorrectionLevel& ecLevel,
                                  int version, int maskPattern, TModuleGrid& symbol);

    // The 15 format bits (BCH code, XOR 0x5412), and their two copies written
    // into a symbol whose format cells are still light.
    static int MakeTypeInfoBits(const TErrorCorrectionLevel& ecLevel, int maskPattern);
    static void EmbedTypeInfo(const TErrorCorrectionLevel& ecLevel, int maskPattern, TModuleGrid& symbol);
    // The 18 version bits (version 7 and above).
    static int MakeVersionInfoBits(int version);

    // Where bit i (0-14) of the format information lies in a symbol of
    // `width` modules: copy 0 beside the top left finder, copy 1 under the
    // top right finder (bits 0-7) and beside the bottom left one.
    static TCell TypeInfoCell(int copy, int bit, int width);
    // Where bit i (0-17) of the version information lies: copy 0 beside the
    // bottom left finder, copy 1 (its mirror image) beside the top right one.
    static TCell VersionInfoCell(int copy, int bit, int width);
};

}  // namespace tervona::encode
