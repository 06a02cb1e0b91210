/*
 * Test helpers that scan a picture pixel by pixel and join every pixel that passes a colour test
 * into one bounding rectangle.
 */
#include "tests/label/label_pixels.h"

#include <functional>

namespace tervona::label::testing {
namespace {

QRect boundsWhere(const QImage& picture, QRect area, const std::function<bool(QRgb)>& wanted) {
    // An empty area means the whole picture; any other area is clipped to it, so that pixel() is
    // only read inside the image.
    area = area.isEmpty() ? picture.rect() : area.intersected(picture.rect());
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(picture.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

QRect boundsOf(const QImage& picture, QRgb colour, QRect area) {
    // Only the low 24 bits are compared, so alpha never matters.
    return boundsWhere(picture, area, [&](QRgb p) { return (p & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

QRect inkBounds(const QImage& picture, QRect area) {
    return boundsWhere(picture, area, [](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
}

bool allWhite(const QImage& picture, const QRect& area) { return inkBounds(picture, area).isEmpty(); }

}  // namespace tervona::label::testing
