#pragma once

#include <QByteArray>

#include "print/dot_picture.h"

namespace tervona::print {

// The data of ^GFA in ZPL's compressed hex: each row as hex digits of its
// bytes, a run of one digit written as a count before it (G..Y for 1 to 19,
// g..z for 20 to 400, summed), "," for zeros and "!" for ones to the end of
// the row, ":" for a row equal to the one before.
QByteArray zplCompressedHex(const DotPicture& picture);

}  // namespace tervona::print
