#pragma once

#include <QImage>
#include <QRect>

namespace tervona::label::testing {

// The smallest rectangle that holds every pixel of `colour` inside `area`
// (the whole picture when `area` is empty); empty when there is none.
QRect boundsOf(const QImage& picture, QRgb colour, QRect area = {});

// The smallest rectangle that holds every pixel that is not pure white.
QRect inkBounds(const QImage& picture, QRect area = {});

// True when every pixel inside `area` is pure white.
bool allWhite(const QImage& picture, const QRect& area);

}  // namespace tervona::label::testing
