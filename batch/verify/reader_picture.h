#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "encode/module_bitmap.h"

namespace tervona::batch {

// A picture as a reader gets it: one byte a pixel, 0 dark and 255 light,
// rows without padding.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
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

// The box of the label sampled nearest-neighbour at `scale`, each pixel dark
// when its contrast reaches kMinimumContrastPercent, framed by a light quiet
// zone of four modules. Parts of the box outside the label count as light.
GreyPicture readerPicture(const QImage& label, const QRect& box, ReaderScale scale,
                          double labelPixelsPerModule);

}  // namespace tervona::batch
