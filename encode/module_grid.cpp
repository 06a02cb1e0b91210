/*
 * Keeps a module matrix as two bit-packed copies, by rows and by columns, which SetDark and
 * XorWith always update together. FromByteMatrix packs a byte matrix, treating cells that hold 1
 * as dark. ToByteMatrix unpacks into a matrix of the same size, on little-endian machines eight
 * modules at a time through a lookup table.
 */
#include "encode/module_grid.h"

#include <bit>
#include <cstring>

namespace tervona::encode {

// Words per line round up: width 21 takes one word and width 177 takes three.
TModuleGrid::TModuleGrid(int width, int height)
    : FWidth(width), FHeight(height), FRowWords((width + 63) / 64), FColumnWords((height + 63) / 64),
      FRows(static_cast<std::size_t>(height) * FRowWords, 0),
      FColumns(static_cast<std::size_t>(width) * FColumnWords, 0) {}

TModuleGrid TModuleGrid::FromByteMatrix(const TByteMatrix& matrix) {
    TModuleGrid grid(matrix.Width(), matrix.Height());
    const std::uint8_t* cell = matrix.GetArray().data();
    for (int y = 0; y < matrix.Height(); ++y) {
        for (int x = 0; x < matrix.Width(); ++x, ++cell) {
            if (*cell == 1) grid.SetDark(x, y);
        }
    }
    return grid;
}

void TModuleGrid::XorWith(const TModuleGrid& other) {
    for (std::size_t i = 0; i < FRows.size(); ++i) FRows[i] ^= other.FRows[i];
    for (std::size_t i = 0; i < FColumns.size(); ++i) FColumns[i] ^= other.FColumns[i];
}

namespace {

// For each byte of eight modules, the eight cells it expands to (0 or 1
// each, lowest module first in memory on a little-endian machine).
struct ByteExpansion {
    std::uint64_t cells[256];
    // Bit b of a byte sets byte b of the entry to 1, so 0x05 gives 0x0000000000010001.
    constexpr ByteExpansion() : cells() {
        for (int byte = 0; byte < 256; ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                if (byte & (1 << bit)) cells[byte] |= std::uint64_t{1} << (8 * bit);
            }
        }
    }
};

constexpr ByteExpansion kExpansion;

}  // namespace

void TModuleGrid::ToByteMatrix(TByteMatrix& matrix) const {
    std::uint8_t* cell = matrix.GetArray().data();
    for (int y = 0; y < FHeight; ++y) {
        const std::uint64_t* row = &FRows[static_cast<std::size_t>(y) * FRowWords];
        int x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // An x that is a multiple of 8 never straddles two words, because 64 is a multiple of
            // 8. memcpy puts the entry's lowest byte on column x.
            for (; x + 8 <= FWidth; x += 8, cell += 8) {
                const std::uint64_t cells = kExpansion.cells[(row[x >> 6] >> (x & 63)) & 0xFFu];
                std::memcpy(cell, &cells, sizeof cells);
            }
        }
        // The remaining columns, such as the last 5 of 21, are copied bit by bit.
        for (; x < FWidth; ++x) *cell++ = static_cast<std::uint8_t>((row[x >> 6] >> (x & 63)) & 1u);
    }
}

}  // namespace tervona::encode
