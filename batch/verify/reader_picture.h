#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "encode/module_bitmap.h"

namespace tervona::verify {

// A picture as a reader gets it: one byte a pixel, 0 dark and 255 light,
// rows without padding.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The least contrast between a mark and white paper (in percent of white)
// that a scanner reads, the lowest passing grade for symbol contrast in
// print quality grading. Lighter marks count as paper.
constexpr int kMinimumContrastPercent = 40;

// Contrast of a colour against white, in percent: 0 for white, 100 for black.
int contrastPercent(int red, int green, int blue);

// A pixel of a symbol bitmap row is dark (ModuleBitmap::isDark, read in
// place where a measure walks whole rows or columns).
inline bool symbolPixelDark(const std::uint8_t* p) { return (p[0] | p[1] | p[2]) == 0; }

// Pixels of the label for one module of the symbol: the symbol bitmap's own
// pixels per module (one for the QR encoder, more for a zint raster) scaled
// to the box; the smaller of across and down. 0 for an empty bitmap.
double labelPixelsPerModule(const encode::ModuleBitmap& symbol, QSize box);

// Scale from label pixels to reader pixels, up / down: up by a whole number
// for modules smaller than the reader likes, down to about `target` pixels
// a module for large ones, where fewer pixels read just as well and faster.
struct ReaderScale {
    int up = 1;
    int down = 1;
};
// Reader pixels per module aimed at: two are the least a reader needs, one
// more leaves room for modules that nearest-neighbour stretching made a
// pixel narrower than their neighbours. That is enough for QR Code; libdmtx
// loses modules of three or four pixels in turn (a shrunk module of no whole
// number of label pixels) and is given five.
inline constexpr int kTargetPixelsPerModule = 3;
inline constexpr int kDataMatrixPixelsPerModule = 5;
ReaderScale readerScale(double labelPixelsPerModule, int target = kTargetPixelsPerModule);

// Luma in thousandths (ITU-R BT.601 weights): 0 black, 255000 white.
constexpr int luma1000(int red, int green, int blue) { return 299 * red + 587 * green + 114 * blue; }

// The luma of the pixel at `p`: one byte (grey) or three (red, green, blue).
template <int PixelBytes>
int luma1000At(const std::uint8_t* p) {
    if constexpr (PixelBytes == 1)
        return 1000 * p[0];
    else
        return luma1000(p[0], p[1], p[2]);
}

// The three bytes of an RGB888 pixel as one number, to tell alike pixels
// apart from others without weighing them: a label's pixels mostly repeat
// the colour of the pixel read before. Reads four bytes, so `p` must not be
// the picture's last pixel.
inline std::uint32_t rgbKey(const std::uint8_t* p) {
    constexpr std::uint32_t kPixelBytes = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
    std::uint32_t key;
    std::memcpy(&key, p, sizeof key);
    return key & kPixelBytes;
}
// No pixel's key.
inline constexpr std::uint32_t kNoRgbKey = 0xFFFFFFFFu;

// The pixels of a box of a picture, in coordinates from the box's top left,
// white outside the picture. Labels (RGB888) and black-and-white pages
// (Grayscale8) are read in place, any other format is converted once.
// One box is read by every measure of a label, on one thread.
// Measures read rows through it directly: reading only what a measure needs
// beats turning a whole label grey, and checking the picture's bounds once a
// row or column beats checking them for every pixel.
class GreyBox {
public:
    GreyBox(const QImage& picture, const QRect& box);

    int width() const { return box_.width(); }
    int height() const { return box_.height(); }
    // 1 for a grey picture, 3 for RGB888.
    int pixelBytes() const { return pixelBytes_; }
    // The start of the picture's row under box row y (box column x is at
    // offset(x) from it); nothing when the row is outside the picture.
    const std::uint8_t* row(int y) const {
        y += box_.top();
        return y < 0 || y >= height_ ? nullptr : bits_ + std::ptrdiff_t(y) * stride_;
    }
    // Byte offset of box column x in a row; only for columns inside().
    std::ptrdiff_t offset(int x) const { return std::ptrdiff_t(box_.left() + x) * pixelBytes_; }
    // The box columns from `from` to `to` inclusive that lie in the picture:
    // [first, last], empty when first > last.
    struct Columns {
        int first;
        int last;
    };
    Columns inside(int from, int to) const {
        return {std::max(from, -box_.left()), std::min(to, width_ - 1 - box_.left())};
    }

    // Box rows a and b have the same pixels: no row between them differs
    // from the one above it. A symbol's modules are many rows tall, so the
    // measures read a row once and reuse it for the rows like it. The rows
    // are compared once, when first asked, for every measure of the label.
    bool sameRows(int a, int b) const {
        if (rowChanges_.empty()) compareRows();
        return rowChanges_[std::size_t(a)] == rowChanges_[std::size_t(b)];
    }

    static constexpr int kWhite1000 = 255000;

private:
    void compareRows() const;

    QImage image_;
    QRect box_;
    int width_;   // of the picture
    int height_;
    int pixelBytes_;
    const std::uint8_t* bits_;
    std::ptrdiff_t stride_;
    // For each box row, how many rows from the top differ from the row above
    // (rows outside the picture are white and differ from those inside).
    mutable std::vector<int> rowChanges_;
};

// The box of the label sampled nearest-neighbour at `scale`, each pixel dark
// when its contrast reaches kMinimumContrastPercent, framed by a light quiet
// zone of two modules. Parts of the box outside the label count as light.
GreyPicture readerPicture(const GreyBox& box, ReaderScale scale, double labelPixelsPerModule);
GreyPicture readerPicture(const QImage& label, const QRect& box, ReaderScale scale,
                          double labelPixelsPerModule);

}  // namespace tervona::verify
