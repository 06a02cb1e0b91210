#pragma once

#include <optional>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// Reads an upright QR Code from a reader picture: finds its three finder
// patterns, lays the module grid over them, reads format and version
// information, corrects each block and takes the segments' data apart.
// Gives the bytes as zbar does in binary mode and the box of the symbol's
// outer corners; nothing at the first thing that does not add up (no finder
// triple, format or version information too damaged, a block with more errors
// than it can correct, a malformed bit stream), never a guess.
std::optional<FoundSymbol> decodeQrCode(const GreyPicture& picture);

}  // namespace tervona::verify
