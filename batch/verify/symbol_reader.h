#pragma once

#include <optional>
#include <string>

#include "batch/verify/reader_picture.h"

namespace tervona::batch {

// The readers a label is checked with. Each gives the bytes of the first
// symbol of its kind found in the picture, undecoded, or nothing. Safe to
// call from several threads at once: every call has its own reader.

// QR Code with zbar, in binary mode (no guessing of character sets).
std::optional<std::string> readQrCode(const GreyPicture& picture);

// Data Matrix with libdmtx.
std::optional<std::string> readDataMatrix(const GreyPicture& picture);

}  // namespace tervona::batch
