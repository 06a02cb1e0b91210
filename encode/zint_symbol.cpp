/*
 * Wraps zint for one encoding: symbols are created and freed through ZintSymbol, encodeWithZint
 * encodes into a given symbol, and any zint error, content too long for an int, or empty raster
 * becomes a ZintRefusal. On success, zint's RGB raster is copied into a ModuleBitmap.
 */
#include "encode/zint_symbol.h"

#include <zint.h>

#include <cstring>
#include <limits>

#include "encode/zint_refusal.h"

namespace tervona::encode {

void ZintSymbolDeleter::operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }

ZintSymbol createZintSymbol() { return ZintSymbol(ZBarcode_Create()); }

ModuleBitmap encodeWithZint(zint_symbol& symbol, int symbology, std::string_view bytes, bool gs1) {
    symbol.symbology = symbology;
    // GS1_MODE is only ever set here, never cleared.
    if (gs1) symbol.input_mode = GS1_MODE;
    // zint takes the length as an int.
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        throw ZintRefusal(ZINT_ERROR_TOO_LONG, "content too long");
    // Results below ZINT_ERROR are warnings: the symbol is made all the same.
    const int result = ZBarcode_Encode_and_Buffer(
        &symbol, reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), 0);
    if (result >= ZINT_ERROR) throw ZintRefusal(result, symbol.errtxt);
    ModuleBitmap bitmap = copyZintRaster(symbol);
    if (bitmap.empty()) throw ZintRefusal(result, "no raster");
    return bitmap;
}

ModuleBitmap copyZintRaster(const zint_symbol& symbol) {
    if (!symbol.bitmap || symbol.bitmap_width <= 0 || symbol.bitmap_height <= 0) return {};
    ModuleBitmap bitmap(symbol.bitmap_width, symbol.bitmap_height);
    // zint's bitmap holds three bytes (RGB) per pixel, rows packed one after another.
    const std::size_t rowBytes = std::size_t(symbol.bitmap_width) * 3;
    for (int y = 0; y < symbol.bitmap_height; ++y)
        std::memcpy(bitmap.row(y), symbol.bitmap + rowBytes * std::size_t(y), rowBytes);
    return bitmap;
}

}  // namespace tervona::encode
