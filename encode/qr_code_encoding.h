#pragma once

#include <cstdint>

namespace tervona::encode {

// How the content is turned into QR data. The values are the positions of the
// six QR entries of the symbology list. Note the historic naming: qrUTF8NoBOM
// writes the byte order mark EF BB BF and qrUTF8BOM writes none; qrAuto relies
// on this for content outside ISO-8859-1.
enum TQRCodeEncoding : std::uint8_t {
    qrAuto = 0,
    qrNumeric = 1,
    qrAlphanumeric = 2,
    qrISO88591 = 3,
    qrUTF8NoBOM = 4,
    qrUTF8BOM = 5,
};

}  // namespace tervona::encode
