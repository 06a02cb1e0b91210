#pragma once

#include <QRect>
#include <optional>
#include <string>

#include "batch/verify/reader_picture.h"

namespace tervona::verify {

// A symbol a reader found: its bytes, undecoded, and where it is: the box
// of the corners the reader located from the symbol's finder pattern, in
// reader picture pixels, right and bottom outside.
struct FoundSymbol {
    std::string bytes;
    QRect box;
};

// The readers a label is checked with. Each gives the first symbol of its
// kind found in the picture, or nothing. Safe to call from several threads
// at once: every thread has its own reader.

// QR Code with zbar, in binary mode (no guessing of character sets).
std::optional<FoundSymbol> readQrCode(const GreyPicture& picture);

// Data Matrix with libdmtx.
std::optional<FoundSymbol> readDataMatrix(const GreyPicture& picture);

}  // namespace tervona::verify
