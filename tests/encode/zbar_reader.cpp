/*
 * Test helper that paints a QR module grid as an 8-bit grey picture and asks zbar for the QR codes
 * in it. DecodeQrModules scales each module to a square of pixels inside a white quiet zone, then
 * passes the buffer to DecodeQrPixels. DecodeQrPixels returns each symbol's raw bytes in the order
 * zbar lists them.
 */
#include "tests/encode/zbar_reader.h"

#include <zbar.h>

#include <memory>

namespace tervona::encode::testing {

// In C++ the C interface of zbar lives in namespace zbar.
using namespace ::zbar;

namespace {

// These deleters let unique_ptr destroy the scanner and the image on every return path, including
// the early return when nothing is found.
struct ScannerDeleter {
    void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter {
    void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};

}  // namespace

std::vector<std::string> DecodeQrPixels(const unsigned char* grey, int width, int height) {
    std::unique_ptr<zbar_image_scanner_t, ScannerDeleter> scanner(zbar_image_scanner_create());
    // Turns every symbology off and then only QR on; BINARY has zbar return the stored bytes
    // without converting them to text.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    std::unique_ptr<zbar_image_t, ImageDeleter> image(zbar_image_create());
    // Y800 is 8-bit greyscale, one byte per pixel, which matches the width * height length passed
    // below.
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
    // With no cleanup handler zbar does not free `grey`; the caller's buffer only has to outlive
    // this call, because the scan finishes before return.
    zbar_image_set_data(image.get(), grey, std::size_t(width) * std::size_t(height), nullptr);
    std::vector<std::string> found;
    // zbar_scan_image returns the number of symbols found, or a negative value on error; both zero
    // and an error give an empty list.
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return found;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar_symbol_next(symbol)) {
        if (zbar_symbol_get_type(symbol) != ZBAR_QRCODE) continue;
        // Building the string with an explicit length keeps NUL bytes in binary payloads.
        found.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
    return found;
}

std::vector<std::string> DecodeQrModules(int size, const std::function<bool(int, int)>& dark, int quietZone,
                                         int scale) {
    // Example: size 21, quietZone 4, scale 3 gives (21 + 8) * 3 = 87 pixels a side.
    const int side = (size + 2 * quietZone) * scale;
    // The picture starts all white (255), so only dark modules are painted; the quiet zone and
    // light modules need no writes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side, 255);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            if (!dark(row, column)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                // Start of pixel row (row + quietZone) * scale + dy; the module's scale black
                // pixels begin (column + quietZone) * scale into it.
                unsigned char* line = &pixels[static_cast<std::size_t>((row + quietZone) * scale + dy) * side];
                std::fill_n(line + (column + quietZone) * scale, scale, 0);
            }
        }
    }
    return DecodeQrPixels(pixels.data(), side, side);
}

}  // namespace tervona::encode::testing
