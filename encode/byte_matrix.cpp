/*
 * Allocates the grid as one row-major vector of width × height cells, all 0. Clear fills every
 * cell with one value.
 */
#include "encode/byte_matrix.h"

#include <algorithm>

namespace tervona::encode {

TByteMatrix::TByteMatrix(int width, int height)
    : FWidth(width), FHeight(height), FBytes(static_cast<std::size_t>(width) * height, 0) {}

void TByteMatrix::Clear(std::uint8_t value) { std::fill(FBytes.begin(), FBytes.end(), value); }

}  // namespace tervona::encode
