#pragma once

#include <optional>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// Reads a Code One symbol of versions A to H from a reader picture, upright
// or turned by a quarter, half or three quarters: finds the full-width bar of
// its central finder, follows the vertical guides to the top and bottom
// edges, checks every finder and guide module against the version's pattern,
// fits the module grid to the edges inside the symbol, corrects each block
// and takes the encodation modes apart. Modules may be stretched unevenly
// across and down. Gives the bytes the symbol holds and
// the box of its edges in the picture; nothing at the first thing that does
// not add up (no bar with guides, a pattern that does not match, a block with
// more errors than it can correct, a malformed stream), never a guess.
std::optional<FoundSymbol> decodeCodeOne(const GreyPicture& picture);

}  // namespace tervona::verify
