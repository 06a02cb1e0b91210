#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace tervona::label::testing {

// The raw bytes of every QR Code that zbar finds in the picture (binary mode,
// no character set guessing).
std::vector<std::string> readQrCodes(const QImage& picture);

// The bytes of the first Data Matrix symbol libdmtx finds, or "" when none.
std::string readDataMatrix(const QImage& picture);

}  // namespace tervona::label::testing
