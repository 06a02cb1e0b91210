#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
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

// Pixels of the label for one module of the symbol: the symbol bitmap's own
// pixels per module (one for the QR encoder, more for a zint raster) scaled
// to the box; the smaller of across and down. 0 for an empty bitmap.
double labelPixelsPerModule(const encode::ModuleBitmap& symbol, QSize box);

// Scale from label pixels to reader pixels, up / down: up by a whole number
// for modules smaller than the reader likes, down to about three pixels a
// module for large ones, where fewer pixels read just as well and faster.
struct ReaderScale {
    int up = 1;
    int down = 1;
};
ReaderScale readerScale(double labelPixelsPerModule);

// The pixels of a box of a picture as grey levels, read where asked, in
// coordinates from the box's top left; white outside the picture. Labels
// (RGB888) and black-and-white pages (Grayscale8) are read in place, any
// other format is converted once. Reading only what a measure needs beats
// turning a whole label grey.
class GreyBox {
public:
    GreyBox(const QImage& picture, const QRect& box);

    int width() const { return box_.width(); }
    int height() const { return box_.height(); }
    // Luma in thousandths (ITU-R BT.601 weights): 0 black, 255000 white.
    int luma1000(int x, int y) const {
        x += box_.left();
        y += box_.top();
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite1000;
        const std::uint8_t* row = bits_ + std::ptrdiff_t(y) * stride_;
        if (grey_) return 1000 * row[x];
        const std::uint8_t* p = row + 3 * x;
        return 299 * p[0] + 587 * p[1] + 114 * p[2];
    }
    // The luma of the whole row `at` (across) or column `at` (down) of the box.
    void lumaLine(bool across, int at, std::vector<int>& luma) const;
    // The sum of the luma of the pixels from (left, top) to (right, bottom)
    // inclusive.
    std::int64_t lumaSum(int left, int top, int right, int bottom) const;

    static constexpr int kWhite1000 = 255000;

private:
    QImage image_;
    QRect box_;
    int width_;   // of the picture
    int height_;
    bool grey_;
    const std::uint8_t* bits_;
    std::ptrdiff_t stride_;
};

// The box of the label sampled nearest-neighbour at `scale`, each pixel dark
// when its contrast reaches kMinimumContrastPercent, framed by a light quiet
// zone of two modules. Parts of the box outside the label count as light.
GreyPicture readerPicture(const QImage& label, const QRect& box, ReaderScale scale,
                          double labelPixelsPerModule);

}  // namespace tervona::verify
