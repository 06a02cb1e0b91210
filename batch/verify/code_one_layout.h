#pragma once

#include <cstdint>
#include <vector>

namespace tervona::verify {

// One of the Code One versions A to H: its size in modules, its codewords
// and where each bit of them lies, and the colour of every module that
// carries no data (the central finder bars, the vertical guides and their
// stubs), as the symbols are drawn.
class CodeOneLayout {
public:
    // Version 1 (A) to 8 (H).
    static const CodeOneLayout& forVersion(int version);
    static constexpr int kVersions = 8;

    int version() const { return version_; }
    char letter() const { return char('A' + version_ - 1); }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int dataCodewords() const { return dataCodewords_; }
    int checkCodewords() const { return checkCodewords_; }
    // Blocks the codewords are dealt into, one after the other.
    int blocks() const { return blocks_; }

    // The first row of the central finder's full-width bars.
    int finderRow() const { return finderRow_; }
    // Dark bars of the finder, every second row from finderRow(), of which
    // the first fullBars() span the whole width.
    int finderBars() const { return finderBars_; }
    int fullBars() const { return fullBars_; }
    // The column of a vertical guide that runs from the top edge down to the
    // first bar, and one that runs from the last bar down to the bottom edge.
    int topGuideColumn() const { return topGuideColumn_; }
    int bottomGuideColumn() const { return bottomGuideColumn_; }

    // Module (column, row) carries a data bit.
    bool isData(int column, int row) const { return bitOf_[index(column, row)] >= 0; }
    // The module's colour where it carries no data.
    bool patternDark(int column, int row) const { return patternDark_[index(column, row)]; }
    // Bit k of the codeword stream (codeword k / 8, most significant bit
    // first) lies at module cells()[k] (column, row).
    struct Cell {
        int column;
        int row;
    };
    const std::vector<Cell>& cells() const { return cells_; }

private:
    explicit CodeOneLayout(int version);
    std::size_t index(int column, int row) const { return std::size_t(row) * std::size_t(columns_) + std::size_t(column); }
    void drawPatterns();
    void placeData();

    int version_;
    int rows_, columns_;
    int dataCodewords_, checkCodewords_, blocks_;
    int finderRow_, finderBars_, fullBars_;
    int topGuideColumn_, bottomGuideColumn_;
    std::vector<int> bitOf_;  // per module: the stream bit it carries, -1 for none
    std::vector<std::uint8_t> patternDark_;
    std::vector<Cell> cells_;
};

}  // namespace tervona::verify
