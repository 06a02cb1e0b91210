#pragma once

#include <optional>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// Reads a Code 49 symbol from a reader picture, upright or turned by
// quarters: every pixel row is scanned for rows of 70 modules (start bar and
// space, four characters of 16 modules, stop bar). The parities of a row's
// characters tell its place (the last row all even), each row's check
// character must hold, the row count in the last row must match the rows
// found, stacked in order, and the symbol check characters (X, Y and, from
// seven rows, Z) must hold; then the characters are taken apart in their
// modes. Gives the bytes and the box of the rows (without the bars above,
// between and below them); nothing at the first thing that does not add up.
std::optional<FoundSymbol> decodeCode49(const GreyPicture& picture);

}  // namespace tervona::verify
