#pragma once

#include <array>
#include <vector>

#include "encode/matrix_util.h"
#include "encode/module_grid.h"

namespace tervona::encode {

// What every symbol of one version shares, built once per version: where the
// data bits go, and for each mask the function patterns together with that
// mask's inversions of the data cells. A symbol is then the masked patterns
// XOR its placed data bits, plus its format information.
struct TVersionTemplate {
    int Dimension = 0;
    std::vector<TMatrixUtil::TCell> DataCells;
    std::array<TModuleGrid, 8> MaskedFunctionPatterns;

    // Safe to call from several threads.
    static const TVersionTemplate& ForVersion(int version);
};

}  // namespace tervona::encode
