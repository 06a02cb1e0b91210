#include "batch/verify/reader_picture.h"

#include <algorithm>
#include <cmath>

namespace tervona::verify {
namespace {

// Reader pixels per module aimed at: two are the least a reader needs, one
// more leaves room for modules that nearest-neighbour stretching made a
// pixel narrower than their neighbours.
constexpr double kTargetPixelsPerModule = 3.0;
// Beyond this, scaling up cannot bring back modules the label has lost.
constexpr int kMaxScaleUp = 8;
// The reader's own light margin around the box: two modules set the finder
// patterns off as well as the four a printed label keeps, for a smaller
// picture to scan.
constexpr int kQuietZoneModules = 2;

// Luma in thousandths (ITU-R BT.601 weights); white is 255000.
int luma1000(int red, int green, int blue) { return 299 * red + 587 * green + 114 * blue; }
constexpr int kWhite1000 = GreyBox::kWhite1000;
constexpr int kDarkestLight1000 = kWhite1000 - kWhite1000 * kMinimumContrastPercent / 100;

QImage readableAsGrey(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB888 || picture.format() == QImage::Format_Grayscale8) return picture;
    return picture.convertToFormat(QImage::Format_RGB888);
}

// The shortest run of equal pixels that has a change on both sides, along
// rows or columns: the bitmap's pixels per module.
int shortestInnerRun(const encode::ModuleBitmap& bitmap, bool alongRows) {
    const int lines = alongRows ? bitmap.height() : bitmap.width();
    const int length = alongRows ? bitmap.width() : bitmap.height();
    int shortest = length;
    for (int line = 0; line < lines; ++line) {
        int runStart = -1;  // no change seen yet on this line
        for (int i = 1; i < length; ++i) {
            const bool previous = alongRows ? bitmap.isDark(i - 1, line) : bitmap.isDark(line, i - 1);
            const bool current = alongRows ? bitmap.isDark(i, line) : bitmap.isDark(line, i);
            if (previous == current) continue;
            if (runStart >= 0) shortest = std::min(shortest, i - runStart);
            runStart = i;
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

ReaderScale readerScale(double pixelsPerModule) {
    if (pixelsPerModule <= 0) return {};
    if (pixelsPerModule < kTargetPixelsPerModule)
        return {std::min(kMaxScaleUp, int(std::ceil(kTargetPixelsPerModule / pixelsPerModule))), 1};
    // Down by the whole label pixels of a module: never under the target.
    const int whole = int(pixelsPerModule);
    if (whole <= int(kTargetPixelsPerModule)) return {};
    return {int(kTargetPixelsPerModule), whole};
}

GreyBox::GreyBox(const QImage& picture, const QRect& box)
    : image_(readableAsGrey(picture)),
      box_(box),
      width_(image_.width()),
      height_(image_.height()),
      grey_(image_.format() == QImage::Format_Grayscale8),
      bits_(image_.constBits()),
      stride_(image_.bytesPerLine()) {}

void GreyBox::lumaLine(bool across, int at, std::vector<int>& luma) const {
    const int length = across ? box_.width() : box_.height();
    luma.assign(std::size_t(std::max(0, length)), kWhite1000);
    // The line in picture pixels: where it starts and how far one step goes.
    const int x0 = box_.left() + (across ? 0 : at);
    const int y0 = box_.top() + (across ? at : 0);
    const int pixelBytes = grey_ ? 1 : 3;
    const std::ptrdiff_t step = across ? pixelBytes : stride_;
    const int first = std::max(0, across ? -x0 : -y0);
    const int end = std::min(length, across ? width_ - x0 : height_ - y0);
    if ((across ? y0 < 0 || y0 >= height_ : x0 < 0 || x0 >= width_) || first >= end) return;
    const std::uint8_t* p = bits_ + std::ptrdiff_t(y0) * stride_ + std::ptrdiff_t(x0) * pixelBytes + first * step;
    int* out = luma.data();
    if (grey_) {
        for (int i = first; i < end; ++i, p += step) out[i] = 1000 * p[0];
        return;
    }
    for (int i = first; i < end; ++i, p += step) out[i] = verify::luma1000(p[0], p[1], p[2]);
}

std::int64_t GreyBox::lumaSum(int left, int top, int right, int bottom) const {
    std::int64_t sum = 0;
    const int from = std::max(left, -box_.left());
    const int to = std::min(right, width_ - 1 - box_.left());
    for (int y = top; y <= bottom; ++y) {
        const int pictureY = box_.top() + y;
        if (pictureY < 0 || pictureY >= height_ || from > to) {
            sum += std::int64_t(kWhite1000) * (right - left + 1);
            continue;
        }
        sum += std::int64_t(kWhite1000) * ((from - left) + (right - to));  // outside the picture: white
        const std::uint8_t* p = bits_ + std::ptrdiff_t(pictureY) * stride_ + std::ptrdiff_t(box_.left() + from) * (grey_ ? 1 : 3);
        int row = 0;
        if (grey_) {
            for (int x = from; x <= to; ++x, ++p) row += 1000 * p[0];
        } else {
            for (int x = from; x <= to; ++x, p += 3) row += verify::luma1000(p[0], p[1], p[2]);
        }
        sum += row;
    }
    return sum;
}

GreyPicture readerPicture(const QImage& label, const QRect& box, ReaderScale scale, double pixelsPerModule) {
    const GreyBox grey(label, box);
    const int quiet = int(std::ceil(kQuietZoneModules * pixelsPerModule * scale.up / scale.down));
    const int innerWidth = box.width() * scale.up / scale.down;
    const int innerHeight = box.height() * scale.up / scale.down;
    GreyPicture picture{innerWidth + 2 * quiet, innerHeight + 2 * quiet, {}};
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 255);
    std::vector<int> columns(std::size_t(innerWidth), 0);  // box x of each reader column
    for (int x = 0; x < innerWidth; ++x) columns[std::size_t(x)] = sourceOffset(x, scale);
    for (int y = 0; y < innerHeight; ++y) {
        const int boxY = sourceOffset(y, scale);
        std::uint8_t* target = &picture.pixels[std::size_t(y + quiet) * std::size_t(picture.width) + quiet];
        for (int x = 0; x < innerWidth; ++x)
            if (grey.luma1000(columns[std::size_t(x)], boxY) <= kDarkestLight1000) target[x] = 0;
    }
    return picture;
}

}  // namespace tervona::verify
