#include "encode/zint_symbol.h"

#include <zint.h>

#include <cstring>

namespace tervona::encode {

void ZintSymbolDeleter::operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }

ZintSymbol createZintSymbol() { return ZintSymbol(ZBarcode_Create()); }

ModuleBitmap encodeWithZint(zint_symbol& symbol, int symbology, std::string_view bytes) {
    symbol.symbology = symbology;
    ZBarcode_Encode_and_Buffer(&symbol, reinterpret_cast<const unsigned char*>(bytes.data()),
                               int(bytes.size()), 0);
    return copyZintRaster(symbol);
}

ModuleBitmap copyZintRaster(const zint_symbol& symbol) {
    if (!symbol.bitmap || symbol.bitmap_width <= 0 || symbol.bitmap_height <= 0) return {};
    ModuleBitmap bitmap(symbol.bitmap_width, symbol.bitmap_height);
    const std::size_t rowBytes = std::size_t(symbol.bitmap_width) * 3;
    for (int y = 0; y < symbol.bitmap_height; ++y)
        std::memcpy(bitmap.row(y), symbol.bitmap + rowBytes * std::size_t(y), rowBytes);
    return bitmap;
}

}  // namespace tervona::encode
