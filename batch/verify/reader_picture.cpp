#include "batch/verify/reader_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tervona::verify {
namespace {

// Beyond this, scaling up cannot bring back modules the label has lost.
constexpr int kMaxScaleUp = 8;
// The reader's own light margin around the box: two modules set the finder
// patterns off as well as the four a printed label keeps, for a smaller
// picture to scan.
constexpr int kQuietZoneModules = 2;

constexpr int kWhite1000 = GreyBox::kWhite1000;
constexpr int kDarkestLight1000 = kWhite1000 - kWhite1000 * kMinimumContrastPercent / 100;

QImage readableAsGrey(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB888 || picture.format() == QImage::Format_Grayscale8) return picture;
    return picture.convertToFormat(QImage::Format_RGB888);
}

// The shortest run of equal pixels that has a change on both sides, along
// rows or columns: the bitmap's pixels per module. No run is shorter than
// one pixel, so the search ends at the first such run (at once for the QR
// encoder's bitmaps, one pixel a module).
int shortestInnerRun(const encode::ModuleBitmap& bitmap, bool alongRows) {
    const int lines = alongRows ? bitmap.height() : bitmap.width();
    const int length = alongRows ? bitmap.width() : bitmap.height();
    const std::ptrdiff_t rowBytes = 3 * std::ptrdiff_t(bitmap.width());
    const std::ptrdiff_t step = alongRows ? 3 : rowBytes;
    const std::ptrdiff_t lineStep = alongRows ? rowBytes : 3;
    int shortest = length;
    for (int line = 0; line < lines && shortest > 1; ++line) {
        const std::uint8_t* p = bitmap.row(0) + line * lineStep;
        bool previous = symbolPixelDark(p);
        int runStart = -1;  // no change seen yet on this line
        for (int i = 1; i < length; ++i) {
            p += step;
            const bool current = symbolPixelDark(p);
            if (previous == current) continue;
            if (runStart >= 0) shortest = std::min(shortest, i - runStart);
            runStart = i;
            previous = current;
        }
    }
    return std::max(shortest, 1);
}

// Reader pixel `i` of a line comes from this label pixel offset.
int sourceOffset(int i, ReaderScale scale) { return (2 * i * scale.down + scale.down) / (2 * scale.up); }

}  // namespace

int contrastPercent(int red, int green, int blue) {
    return (kWhite1000 - luma1000(red, green, blue)) * 100 / kWhite1000;
}

double labelPixelsPerModule(const encode::ModuleBitmap& symbol, QSize box) {
    if (symbol.empty()) return 0;
    const double across = double(box.width()) * shortestInnerRun(symbol, true) / symbol.width();
    const double down = double(box.height()) * shortestInnerRun(symbol, false) / symbol.height();
    return std::min(across, down);
}

ReaderScale readerScale(double pixelsPerModule, int target) {
    if (pixelsPerModule <= 0) return {};
    if (pixelsPerModule < target) return {std::min(kMaxScaleUp, int(std::ceil(target / pixelsPerModule))), 1};
    // Down by the whole label pixels of a module: never under the target.
    const int whole = int(pixelsPerModule);
    if (whole <= target) return {};
    return {target, whole};
}

GreyBox::GreyBox(const QImage& picture, const QRect& box)
    : image_(readableAsGrey(picture)),
      box_(box),
      width_(image_.width()),
      height_(image_.height()),
      pixelBytes_(image_.format() == QImage::Format_Grayscale8 ? 1 : 3),
      bits_(image_.constBits()),
      stride_(image_.bytesPerLine()) {}

void GreyBox::compareRows() const {
    rowChanges_.assign(std::size_t(std::max(0, height())), 0);
    const Columns in = inside(0, width() - 1);
    const std::size_t bytes = in.first <= in.last ? std::size_t(in.last - in.first + 1) * std::size_t(pixelBytes_) : 0;
    const std::ptrdiff_t start = bytes ? offset(in.first) : 0;
    for (int y = 1; y < height(); ++y) {
        const std::uint8_t* above = row(y - 1);
        const std::uint8_t* here = row(y);
        const bool same = above && here ? std::memcmp(above + start, here + start, bytes) == 0 : !above && !here;
        rowChanges_[std::size_t(y)] = rowChanges_[std::size_t(y - 1)] + (same ? 0 : 1);
    }
}

namespace {

// Marks dark the reader pixels inside the quiet zone whose label pixel has
// the contrast of a mark. Reader columns are mapped to label pixels once;
// a reader row that repeats the label row above it (scaling up) is a copy.
template <int PixelBytes>
void markDark(const GreyBox& grey, ReaderScale scale, int quiet, QSize inner, GreyPicture& picture) {
    thread_local std::vector<std::ptrdiff_t> offsets;  // of the reader columns inside the picture
    offsets.clear();
    int firstColumn = 0;
    const GreyBox::Columns in = grey.inside(0, grey.width() - 1);
    for (int x = 0; x < inner.width(); ++x) {
        const int boxX = sourceOffset(x, scale);
        if (boxX < in.first || boxX > in.last) continue;
        if (offsets.empty()) firstColumn = x;
        offsets.push_back(grey.offset(boxX));
    }
    const std::size_t width = std::size_t(picture.width);
    const std::size_t count = offsets.size();
    const std::ptrdiff_t* offset = offsets.data();
    const auto value = [](const std::uint8_t* p) -> std::uint8_t {
        return luma1000At<PixelBytes>(p) <= kDarkestLight1000 ? 0 : 255;
    };
    int previousBoxY = -1;  // of the reader row above, when it is inside the picture
    for (int y = 0; y < inner.height(); ++y) {
        const int boxY = sourceOffset(y, scale);
        const std::uint8_t* row = grey.row(boxY);
        if (!row || count == 0) {
            previousBoxY = -1;
            continue;
        }
        std::uint8_t* target = &picture.pixels[std::size_t(y + quiet) * width + std::size_t(quiet + firstColumn)];
        if (previousBoxY >= 0 && grey.sameRows(previousBoxY, boxY)) {
            std::copy_n(target - width, count, target);
            continue;
        }
        previousBoxY = boxY;
        if constexpr (PixelBytes == 3) {
            std::uint32_t lastKey = kNoRgbKey;
            std::uint8_t lastValue = 255;
            for (std::size_t i = 0; i + 1 < count; ++i) {
                const std::uint8_t* p = row + offset[i];
                const std::uint32_t key = rgbKey(p);
                if (key != lastKey) {
                    lastKey = key;
                    lastValue = value(p);
                }
                target[i] = lastValue;
            }
            target[count - 1] = value(row + offset[count - 1]);  // perhaps the picture's last pixel
        } else {
            for (std::size_t i = 0; i < count; ++i) target[i] = value(row + offset[i]);
        }
    }
}

}  // namespace

GreyPicture readerPicture(const GreyBox& grey, ReaderScale scale, double pixelsPerModule) {
    const int quiet = int(std::ceil(kQuietZoneModules * pixelsPerModule * scale.up / scale.down));
    const QSize inner(grey.width() * scale.up / scale.down, grey.height() * scale.up / scale.down);
    GreyPicture picture{inner.width() + 2 * quiet, inner.height() + 2 * quiet, {}};
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 255);
    if (grey.pixelBytes() == 1)
        markDark<1>(grey, scale, quiet, inner, picture);
    else
        markDark<3>(grey, scale, quiet, inner, picture);
    return picture;
}

GreyPicture readerPicture(const QImage& label, const QRect& box, ReaderScale scale, double pixelsPerModule) {
    return readerPicture(GreyBox(label, box), scale, pixelsPerModule);
}

}  // namespace tervona::verify
