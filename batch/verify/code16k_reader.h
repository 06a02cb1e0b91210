#pragma once

#include <optional>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// Reads a Code 16K symbol from a reader picture, upright or turned by
// quarters: every pixel row is scanned for rows of 70 modules (start
// pattern, a bar, five characters, stop pattern); the start and stop
// patterns together number each row. The row count in the first character
// must match the rows found, stacked in order; both modulo-107 check
// characters must hold; then the characters are taken apart in their code
// sets. Gives the bytes and the box of the rows (without the bars above,
// between and below them); nothing at the first thing that does not add up.
std::optional<FoundSymbol> decodeCode16k(const GreyPicture& picture);

}  // namespace tervona::verify
