#include "print/dot_page.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "label/extended_arithmetic.h"
#include "label/label_error.h"

namespace tervona::print {
namespace {

// A sheet-pixel edge mapped onto the dots, to the nearest dot.
int mapEdge(int sheetEdge, int sheetLength, int dotsStart, int dotsLength) {
    if (sheetLength <= 0) return dotsStart;
    return dotsStart + int(std::lround(label::Extended(sheetEdge) * dotsLength / sheetLength));
}

// Half of full brightness on the luminance scale qGray uses.
constexpr int kHalfBrightness = 128;

// A page picture of `size`; throws when memory refuses it.
QImage newPage(QSize size, QImage::Format format) {
    requirePageFits(size, format == QImage::Format_Grayscale8 ? 1 : 3);
    QImage page(size, format);
    if (page.isNull() && !size.isEmpty())
        throw label::LabelError(
            QStringLiteral("打印页太大，无法生成：%1 × %2 点").arg(size.width()).arg(size.height()));
    return page;
}

// `picture` at `at` on a black-and-white page (Grayscale8), black where it
// is darker than half brightness; what falls off the page is left out.
void thresholdOnto(QImage& page, const QImage& picture, QPoint at) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const QRect onPage = QRect(at, rgb.size()) & page.rect();
    const int width = onPage.width();
    for (int y = onPage.top(); y <= onPage.bottom(); ++y) {
        const uchar* from = rgb.constScanLine(y - at.y()) + 3 * (onPage.left() - at.x());
        uchar* to = page.scanLine(y) + onPage.left();
        for (int x = 0; x < width; ++x, from += 3)
            to[x] = qGray(from[0], from[1], from[2]) < kHalfBrightness ? 0 : 255;
    }
}

int hundredthsToPoints(int hundredths) {
    return int(std::ceil(label::Extended(hundredths) * 72 / 2540));
}

}  // namespace

void requirePageFits(QSize dots, int bytesPerDot) {
    const qint64 bytes = qint64(std::max(0, dots.width())) * std::max(0, dots.height()) * bytesPerDot;
    if (bytes <= kMaxPageBytes) return;
    throw label::LabelError(QStringLiteral("打印页 %1 × %2 点需要 %3 MB 内存，超出上限 %4 MB，打印已停止。\r"
                                           "请减小标签尺寸或打印机分辨率。")
                                .arg(dots.width())
                                .arg(dots.height())
                                .arg((bytes + (1 << 20) - 1) >> 20)
                                .arg(kMaxPageBytes >> 20));
}

QSize pagePoints(int widthHundredths, int lengthHundredths) {
    return {hundredthsToPoints(widthHundredths), hundredthsToPoints(lengthHundredths)};
}

QSize pageDotsOf(QSize points, label::Resolution resolution) {
    return {int(qint64(points.width()) * resolution.dpiX / 72),
            int(qint64(points.height()) * resolution.dpiY / 72)};
}

QRect cellInDots(const QRect& cell, QSize sheetPx, const QRect& sheetDots) {
    const int left = mapEdge(cell.left(), sheetPx.width(), sheetDots.left(), sheetDots.width());
    const int right =
        mapEdge(cell.left() + cell.width(), sheetPx.width(), sheetDots.left(), sheetDots.width());
    const int top = mapEdge(cell.top(), sheetPx.height(), sheetDots.top(), sheetDots.height());
    const int bottom =
        mapEdge(cell.top() + cell.height(), sheetPx.height(), sheetDots.top(), sheetDots.height());
    return QRect(left, top, right - left, bottom - top);
}

QImage thresholdToBlackAndWhite(const QImage& picture) {
    QImage result = newPage(picture.size(), QImage::Format_Grayscale8);
    thresholdOnto(result, picture, QPoint(0, 0));
    return result;
}

// A black-and-white page is white but for its labels, so only their cells
// are turned into black and white, each as it is composed.
QImage drawDotPage(const std::vector<SheetLabel>& labels, QSize sheetPx, const DotPageFrame& frame) {
    QImage page = newPage(frame.pageDots, frame.monochrome ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter painter;
    if (!frame.monochrome) painter.begin(&page);
    for (const SheetLabel& placed : labels) {
        const QRect dots = cellInDots(placed.cell, sheetPx, frame.sheetDots);
        if (dots.isEmpty()) continue;
        const QImage composed = label::composeAtSize(placed.label, dots.size());
        if (frame.monochrome) thresholdOnto(page, composed, dots.topLeft());
        else painter.drawImage(dots.topLeft(), composed);
    }
    return page;
}

}  // namespace tervona::print
