#pragma once

#include "batch/verify/print_grade.h"

namespace tervona::verify {

// Grades a stacked symbol (rows of bars) drawn in `box` the way a verifier
// grades one, in the spirit of ISO/IEC 15415 for stacked symbols, measured
// against the module grid we encoded (`symbol`) rather than one guessed from
// the picture. A module's reflectance is the mean of the pixels whose
// middle falls in it, along the picture row through the middle of its
// module row; each symbol row (the module rows alike in the ideal grid) is
// one scan through its middle:
// - symbol-contrast, modulation: over the scans' modules, as for a matrix
//   symbol;
// - decodability: 1 - 2 x the largest distance (in modules) of an edge
//   from where the ideal grid puts it, over every scan's edges (half a
//   module off and a width reads as its neighbour);
// - defects: the largest spread of reflectance within one element of a
//   scan, over the symbol contrast;
// and for PDF417 (`pdf417`):
// - codeword-yield: the share of codewords (row indicators included) whose
//   every module is seen as encoded along its scan;
// - unused-error-correction: 1 - 2 x the data codewords seen wrong over the
//   check codewords the reader may use (all but two).
// The overall grade is the lowest, F when the symbol did not decode.
QualityGrade gradeStackedSymbol(const GreyBox& box, const encode::ModuleBitmap& symbol, bool pdf417, bool decoded);

}  // namespace tervona::verify
