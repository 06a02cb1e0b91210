#pragma once

#include "encode/module_grid.h"

namespace tervona::encode {

// The four penalty rules of ISO/IEC 18004 over a whole matrix (function
// patterns included, nothing outside the matrix counted).

// Runs of five or more equal cells in a row or column: 3 + (length - 5) each.
int MaskPenaltyRule1(const TModuleGrid& grid);
// Every 2 x 2 square of equal cells, overlapping ones included: 3 each.
int MaskPenaltyRule2(const TModuleGrid& grid);
// Dark-light-dark-dark-dark-light-dark with four light cells inside the
// matrix on at least one side, per row and column: 40 each.
int MaskPenaltyRule3(const TModuleGrid& grid);
// 10 for every whole 5 % that the dark share lies away from 50 %.
int MaskPenaltyRule4(const TModuleGrid& grid);

int CalculateMaskPenalty(const TModuleGrid& grid);

}  // namespace tervona::encode
