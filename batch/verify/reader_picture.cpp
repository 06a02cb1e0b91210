#include "batch/verify/reader_picture.h"

#include <algorithm>
#include <cmath>

namespace tervona::batch {
namespace {

// Reader pixels per module aimed at: two are the least a reader needs, one
// more leaves room for modules that nearest-neighbour stretching made a
// pixel narrower than their neighbours.
constexpr double kTargetPixelsPerModule = 3.0;
// Beyond this, scaling up cannot bring back modules the label has lost.
constexpr int kMaxScaleUp = 8;
constexpr int kQuietZoneModules = 4;

// Luma in thousandths (ITU-R BT.601 weights); white is 255000.
int luma1000(int red, int green, int blue) { return 299 * red + 587 * green + 114 * blue; }
constexpr int kWhite1000 = 255000;
constexpr int kDarkestLight1000 = kWhite1000 - kWhite1000 * kMinimumContrastPercent / 100;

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

GreyPicture readerPicture(const QImage& label, const QRect& box, ReaderScale scale, double pixelsPerModule) {
    const QImage rgb = label.format() == QImage::Format_RGB888 ? label : label.convertToFormat(QImage::Format_RGB888);
    const int quiet = int(std::ceil(kQuietZoneModules * pixelsPerModule * scale.up / scale.down));
    const int innerWidth = box.width() * scale.up / scale.down;
    const int innerHeight = box.height() * scale.up / scale.down;
    GreyPicture picture{innerWidth + 2 * quiet, innerHeight + 2 * quiet, {}};
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 255);
    std::vector<int> columns(std::size_t(innerWidth), -1);  // label x of each reader column, -1 outside
    for (int x = 0; x < innerWidth; ++x) {
        const int labelX = box.x() + sourceOffset(x, scale);
        if (labelX >= 0 && labelX < rgb.width()) columns[std::size_t(x)] = labelX;
    }
    for (int y = 0; y < innerHeight; ++y) {
        const int labelY = box.y() + sourceOffset(y, scale);
        if (labelY < 0 || labelY >= rgb.height()) continue;
        const std::uint8_t* source = rgb.constScanLine(labelY);
        std::uint8_t* target = &picture.pixels[std::size_t(y + quiet) * std::size_t(picture.width) + quiet];
        for (int x = 0; x < innerWidth; ++x) {
            const int labelX = columns[std::size_t(x)];
            if (labelX < 0) continue;
            const std::uint8_t* p = source + 3 * labelX;
            if (luma1000(p[0], p[1], p[2]) <= kDarkestLight1000) target[x] = 0;
        }
    }
    return picture;
}

}  // namespace tervona::batch
