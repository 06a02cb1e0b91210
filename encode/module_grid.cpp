#include "encode/module_grid.h"

namespace tervona::encode {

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

void TModuleGrid::Assign(int x, int y, bool dark) {
    const std::uint64_t rowBit = std::uint64_t{1} << (x & 63);
    const std::uint64_t columnBit = std::uint64_t{1} << (y & 63);
    std::uint64_t& rowWord = FRows[RowWord(x, y)];
    std::uint64_t& columnWord = FColumns[ColumnWord(x, y)];
    rowWord = dark ? (rowWord | rowBit) : (rowWord & ~rowBit);
    columnWord = dark ? (columnWord | columnBit) : (columnWord & ~columnBit);
}

void TModuleGrid::XorWith(const TModuleGrid& other) {
    for (std::size_t i = 0; i < FRows.size(); ++i) FRows[i] ^= other.FRows[i];
    for (std::size_t i = 0; i < FColumns.size(); ++i) FColumns[i] ^= other.FColumns[i];
}

void TModuleGrid::ToByteMatrix(TByteMatrix& matrix) const {
    std::uint8_t* cell = matrix.GetArray().data();
    for (int y = 0; y < FHeight; ++y) {
        const std::uint64_t* row = &FRows[static_cast<std::size_t>(y) * FRowWords];
        for (int x = 0; x < FWidth; ++x) *cell++ = static_cast<std::uint8_t>((row[x >> 6] >> (x & 63)) & 1u);
    }
}

}  // namespace tervona::encode
