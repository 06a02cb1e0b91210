/*
 * Packs a picture into one bit per dot, with grey below 128 turned black, inside a DotPicture that
 * starts all white.
 */
#include "print/dot_picture.h"

namespace tervona::print {

// Rows round up to whole bytes, so a width of 9 takes 2 bytes per row.
DotPicture::DotPicture(int width, int height)
    : width_(width),
      height_(height),
      bytesPerRow_((width + 7) / 8),
      bits_(std::size_t(bytesPerRow_) * std::size_t(height), 0) {}

DotPicture packedDots(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    DotPicture result(grey.width(), grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* pixels = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (pixels[x] < 128) result.setBlack(x, y);
    }
    return result;
}

}  // namespace tervona::print
