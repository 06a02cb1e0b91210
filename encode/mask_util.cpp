/*
 * Tells whether data mask 0..7 inverts the module at column x, row y, with i the row and j the
 * column. For example, pattern 4 at x 3, y 2 gives 2/2 + 3/3 = 2, which is even, so the module is
 * inverted. Other pattern numbers throw.
 */
#include "encode/mask_util.h"

#include <stdexcept>

namespace tervona::encode {

bool TMaskUtil::GetDataMaskBit(int maskPattern, int x, int y) {
    const int i = y;
    const int j = x;
    switch (maskPattern) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
        default: throw std::invalid_argument("mask pattern outside 0..7");
    }
}

}  // namespace tervona::encode
