#pragma once

#include <cmath>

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

inline int truncToInt(Extended value) { return int(std::trunc(value)); }
inline int ceilToInt(Extended value) { return int(std::ceil(value)); }

// Round half to even (2.5 -> 2, 3.5 -> 4), whatever the current rounding mode.
inline int roundHalfEven(Extended value) {
    const Extended floor = std::floor(value);
    const Extended fraction = value - floor;
    if (fraction > 0.5L) return int(floor) + 1;
    if (fraction < 0.5L) return int(floor);
    return std::fmod(floor, 2.0L) == 0 ? int(floor) : int(floor) + 1;
}

}  // namespace tervona::label
