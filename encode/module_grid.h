#pragma once

#include <cstdint>
#include <vector>

#include "encode/byte_matrix.h"

namespace tervona::encode {

// A module matrix packed one bit per module (bit x of a row's words is
// column x), kept twice: by rows and by columns. Scanning either copy line
// after line looks at 64 lines of the other direction at once, which is how
// the penalty rules and the mask trials stay cheap.
class TModuleGrid {
public:
    TModuleGrid() = default;
    TModuleGrid(int width, int height);
    // Cells holding 1 are dark; anything else is light.
    static TModuleGrid FromByteMatrix(const TByteMatrix& matrix);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Get(int x, int y) const { return (FRows[RowWord(x, y)] >> (x & 63)) & 1u; }
    void SetDark(int x, int y) {
        FRows[RowWord(x, y)] |= std::uint64_t{1} << (x & 63);
        FColumns[ColumnWord(x, y)] |= std::uint64_t{1} << (y & 63);
    }
    // Cell by cell exclusive or with a grid of the same size.
    void XorWith(const TModuleGrid& other);
    // Writes 0 or 1 into every cell of a matrix of the same size.
    void ToByteMatrix(TByteMatrix& matrix) const;

    // Height lines of Width bits, RowWords() words each, row 0 first.
    const std::vector<std::uint64_t>& Rows() const { return FRows; }
    int RowWords() const { return FRowWords; }
    // Width lines of Height bits, ColumnWords() words each, column 0 first.
    const std::vector<std::uint64_t>& Columns() const { return FColumns; }
    int ColumnWords() const { return FColumnWords; }

private:
    std::size_t RowWord(int x, int y) const { return static_cast<std::size_t>(y) * FRowWords + (x >> 6); }
    std::size_t ColumnWord(int x, int y) const { return static_cast<std::size_t>(x) * FColumnWords + (y >> 6); }

    int FWidth = 0;
    int FHeight = 0;
    int FRowWords = 0;
    int FColumnWords = 0;
    std::vector<std::uint64_t> FRows;
    std::vector<std::uint64_t> FColumns;
};

}  // namespace tervona::encode
