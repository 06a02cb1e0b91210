#pragma once

#include <QPointF>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "batch/verify/reader_picture.h"

namespace tervona::verify {

// A symbol a reader found: its bytes, undecoded, and where it is: the box
// of the corners the reader located from the symbol's finder pattern, in
// reader picture pixels, right and bottom outside.
struct FoundSymbol {
    std::string bytes;
    QRect box;
    // The data began with FNC1 in first position: a GS1 symbol, whose
    // symbology identifier is ]Q3 or ]d2. Its bytes are the element string
    // with GS (0x1D) between fields, the first FNC1 not among them.
    bool fnc1First = false;
};

// The readers a label is checked with. Each gives the first symbol of its
// kind found in the picture, or nothing. Safe to call from several threads
// at once: every thread has its own reader.

// QR Code: our own reader first, which reads a clean label in a fraction of
// zbar's time; zbar (in binary mode, no guessing of character sets) where
// ours finds nothing, so a label is refused only when both fail.
std::optional<FoundSymbol> readQrCode(const GreyPicture& picture);
std::optional<FoundSymbol> readQrCodeWithZbar(const GreyPicture& picture);

// Data Matrix with libdmtx.
std::optional<FoundSymbol> readDataMatrix(const GreyPicture& picture);

// The box of the corners a reader located, to whole pixels: each edge at the
// pixel boundary nearest the corners' extreme.
QRect boxOfCorners(const std::vector<QPointF>& corners);

}  // namespace tervona::verify
