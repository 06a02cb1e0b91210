#pragma once

#include <optional>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// Reads a PDF417 symbol from a reader picture, upright or turned by 90, 180
// or 270 degrees: finds the start and stop patterns along the rows, the
// number of codeword columns from their distance, then reads every picture
// row's codewords at the places the columns give. Each row indicator names
// its symbol row, so every codeword is counted for its row, and the row
// indicators together give the rows, columns and error correction level.
// A codeword no picture row read in its row's cluster is an erasure; the
// codewords are corrected and taken apart. Gives the bytes and the box of
// the symbol (start pattern to stop pattern); nothing at the first thing
// that does not add up, never a guess.
std::optional<FoundSymbol> decodePdf417(const GreyPicture& picture);

}  // namespace tervona::verify
