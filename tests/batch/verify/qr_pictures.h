#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/verify/reader_picture.h"
#include "encode/qr_code_encoding.h"

namespace tervona::verify::testing {

// The modules of a QR Code symbol, row after row, without quiet zone.
struct QrModules {
    int size = 0;
    std::vector<bool> dark;
    bool at(int column, int row) const { return dark[std::size_t(row) * std::size_t(size) + std::size_t(column)]; }
};

// Our encoder's symbol for a content at level L with the given mask (0-7).
QrModules ourSymbol(const std::u16string& content, encode::TQRCodeEncoding encoding, int mask);

// What libzint makes of some bytes: level 1-4 (L, M, Q, H), mask 0-7 or -1
// for zint's choice, input mode (DATA_MODE, UNICODE_MODE, GS1_MODE), ECI (0
// for none), and for structured append the position and total (0 for none).
struct ZintRequest {
    std::string bytes;
    int level = 1;
    int mask = -1;
    int inputMode = 0;
    int eci = 0;
    int appendPosition = 0;
    int appendTotal = 0;
};
QrModules zintSymbol(const ZintRequest& request);

// The symbol drawn upright at `pixels` a module with the reader picture's
// quiet zone of two modules; a logo, when asked, covers the middle fifth of
// each side (a dark square in a light frame, like a logo on its plate).
GreyPicture drawSymbol(const QrModules& symbol, int pixels, bool logo);

}  // namespace tervona::verify::testing
