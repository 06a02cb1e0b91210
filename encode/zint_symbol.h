#pragma once

#include <memory>
#include <string_view>

#include "encode/module_bitmap.h"

struct zint_symbol;

namespace tervona::encode {

struct ZintSymbolDeleter {
    void operator()(zint_symbol* symbol) const;
};
// One zint symbol record, released with ZBarcode_Delete.
using ZintSymbol = std::unique_ptr<zint_symbol, ZintSymbolDeleter>;

// A fresh record at the library's default settings, or null when zint cannot
// make one.
ZintSymbol createZintSymbol();

// Sets only the record's symbology (and, for a GS1 element string with its
// AIs in square brackets, GS1 mode), encodes the bytes without rotation and
// copies the resulting raster. Throws ZintRefusal with zint's reason when the
// library returns an error (warnings pass) or leaves no raster, so that a
// refused content never becomes a label without a symbol.
ModuleBitmap encodeWithZint(zint_symbol& symbol, int symbology, std::string_view bytes, bool gs1 = false);

// The record's raster (bitmap_width x bitmap_height, 3 bytes per pixel) as a
// module bitmap, each pixel's bytes unchanged.
ModuleBitmap copyZintRaster(const zint_symbol& symbol);

}  // namespace tervona::encode
