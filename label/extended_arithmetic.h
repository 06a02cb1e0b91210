#pragma once

#include <cmath>
#include <limits>

#include "label/label_error.h"

namespace tervona::label {

// The label geometry is computed in 80-bit extended precision: the boundary
// results at the default sizes depend on it (1.1 x 200 is exactly 220 there,
// 220.00000000000003 in double).
using Extended = long double;

inline constexpr Extended kOnePointOne = 1.1L;
inline constexpr Extended kOnePointTwo = 1.2L;
inline constexpr Extended kPointTwo = 0.2L;
inline constexpr Extended kPointFour = 0.4L;
inline constexpr Extended kPointSix = 0.6L;

// A whole number of pixels; sizes typed far beyond any picture stop the
// command instead of wrapping around.
inline int wholePixels(Extended whole) {
    if (!(whole >= Extended(std::numeric_limits<int>::min()) &&
          whole <= Extended(std::numeric_limits<int>::max())))
        throw LabelError(QStringLiteral("尺寸太大：%1 像素超出范围").arg(double(whole), 0, 'f', 0));
    return int(whole);
}

inline int truncToInt(Extended value) { return wholePixels(std::trunc(value)); }
inline int ceilToInt(Extended value) { return wholePixels(std::ceil(value)); }

// Round half to even (2.5 -> 2, 3.5 -> 4), whatever the current rounding mode.
inline int roundHalfEven(Extended value) {
    const Extended floor = std::floor(value);
    const Extended fraction = value - floor;
    if (fraction > 0.5L) return wholePixels(floor + 1);
    if (fraction < 0.5L) return wholePixels(floor);
    return wholePixels(std::fmod(floor, 2.0L) == 0 ? floor : floor + 1);
}

}  // namespace tervona::label
