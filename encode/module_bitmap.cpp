/*
 * Holds a symbol as RGB pixels, three bytes each, row after row, all white at the start. setDark
 * writes all three bytes, and isDark needs all three to be 0. Negative sizes become 0, and x and y
 * must lie inside the picture.
 */
#include "encode/module_bitmap.h"

namespace tervona::encode {

ModuleBitmap::ModuleBitmap(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(std::size_t(width_) * std::size_t(height_) * 3, 0xFF) {}

bool ModuleBitmap::isDark(int x, int y) const {
    const std::uint8_t* pixel = row(y) + 3 * x;
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

void ModuleBitmap::setDark(int x, int y, bool dark) {
    std::uint8_t* pixel = row(y) + 3 * x;
    const std::uint8_t value = dark ? 0x00 : 0xFF;
    pixel[0] = pixel[1] = pixel[2] = value;
}

}  // namespace tervona::encode
