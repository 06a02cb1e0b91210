/*
 * Builds the module map of one Code One version from a fixed table, once per version. The
 * constructor copies the version's sizes, draws every pattern module (finder bars, guides, lone
 * modules, stubs), then lays each codeword's eight bits into the data strips and records which
 * stream bit each module carries. Patterns must be drawn before data, because placing a bit on a
 * pattern module, or twice on one module, throws a logic_error. forVersion hands out the eight
 * layouts from a static array built on first use.
 */
#include "batch/verify/code_one_layout.h"

#include <array>
#include <stdexcept>

namespace tervona::verify {
namespace {

// A vertical guide: a dark column from the top edge down, or from the
// bottom edge up, `length` modules long.
struct Guide {
    int column;
    int length;
    // True: the guide fills rows 0 to length - 1; false: rows rows - 1 up to rows - length.
    bool fromTop;
};

struct Module {
    int column;
    int row;
};

// How a version is drawn. The data modules form a grid of codewords (each
// two rows of four modules) cut into a top and a bottom half, each half into
// strips that stand two columns apart for the guides between them.
struct VersionRow {
    int rows, columns;
    int dataCodewords, checkCodewords, blocks;
    int codewordsAcross, codewordRows;
    int finderRow, finderBars, fullBars;
    std::vector<Guide> guides;
    std::vector<Module> loneModules;
    // Rows in which every guide module gets a stub one module to its right.
    std::vector<int> stubRows;
    std::vector<int> topStrips, bottomStrips;  // widths in modules
    // Example for version A: offset 6 moves bottom grid rows 5-9 to module rows 11-15, past finder
    // rows 6-10.
    int bottomRowOffset;                       // rows of finder between the halves
};

std::vector<Guide> guideRow(std::initializer_list<int> columns, int length, bool fromTop) {
    std::vector<Guide> guides;
    for (const int column : columns) guides.push_back({column, length, fromTop});
    return guides;
}

std::vector<Guide> joined(std::vector<Guide> a, const std::vector<Guide>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::array<VersionRow, CodeOneLayout::kVersions>& versionRows() {
    // Version A comes first; the constructor, drawPatterns and placeData all index this table by
    // version - 1.
    static const std::array<VersionRow, CodeOneLayout::kVersions> rows = {{
        {16, 18, 10, 10, 1, 4, 5, 6, 3, 1, {{4, 6, true}, {12, 5, false}}, {{12, 5}}, {0, 15}, {4, 12}, {12, 4}, 6},
        {22, 22, 19, 16, 1, 5, 7, 8, 4, 1, {{4, 8, true}, {16, 7, false}}, {{16, 7}}, {0, 21}, {4, 16}, {16, 4}, 8},
        {28, 32, 44, 26, 1, 7, 10, 11, 4, 2, {{4, 11, true}, {26, 13, true}, {4, 10, false}, {26, 10, false}}, {},
         {0, 27}, {4, 20, 4}, {4, 20, 4}, 8},
        {40, 42, 91, 44, 1, 9, 15, 16, 5, 1, joined(guideRow({4, 20, 36}, 16, true), guideRow({4, 20, 36}, 15, false)),
         {}, {0, 12, 27, 39}, {4, 14, 14, 4}, {4, 14, 14, 4}, 10},
        {52, 54, 182, 70, 1, 12, 21, 22, 5, 2,
         joined({{4, 22, true}, {26, 24, true}, {48, 22, true}}, guideRow({4, 26, 48}, 21, false)), {},
         {0, 12, 39, 51}, {4, 20, 20, 4}, {4, 20, 20, 4}, 10},
        {70, 76, 370, 140, 2, 17, 30, 31, 5, 3,
         joined({{4, 31, true}, {26, 35, true}, {48, 31, true}, {70, 35, true}}, guideRow({4, 26, 48, 70}, 30, false)),
         {}, {0, 12, 24, 45, 57, 69}, {4, 20, 20, 20, 4}, {4, 20, 20, 20, 4}, 10},
        {104, 98, 732, 280, 4, 22, 46, 47, 6, 2,
         joined({{6, 47, true}, {27, 49, true}, {48, 47, true}, {69, 49, true}, {90, 47, true}},
                guideRow({6, 27, 48, 69, 90}, 46, false)),
         {}, {0, 12, 24, 36, 67, 79, 91, 103}, {6, 19, 19, 19, 19, 6}, {6, 19, 19, 19, 19, 6}, 12},
        {148, 134, 1480, 560, 8, 30, 68, 69, 6, 3,
         joined({{6, 69, true}, {26, 73, true}, {46, 69, true}, {66, 73, true}, {86, 69, true}, {106, 73, true},
                 {126, 69, true}},
                guideRow({6, 26, 46, 66, 86, 106, 126}, 68, false)),
         {}, {0, 12, 24, 36, 48, 60, 87, 99, 111, 123, 135, 147}, {6, 18, 18, 18, 18, 18, 18, 6},
         {6, 18, 18, 18, 18, 18, 18, 6}, 12},
    }};
    return rows;
}

}  // namespace

const CodeOneLayout& CodeOneLayout::forVersion(int version) {
    static const std::array<CodeOneLayout, kVersions> layouts = {
        CodeOneLayout(1), CodeOneLayout(2), CodeOneLayout(3), CodeOneLayout(4),
        CodeOneLayout(5), CodeOneLayout(6), CodeOneLayout(7), CodeOneLayout(8)};
    // The array of all eight layouts is built on the first call, even one that then throws here.
    if (version < 1 || version > kVersions) throw std::out_of_range("Code One version");
    return layouts[std::size_t(version - 1)];
}

CodeOneLayout::CodeOneLayout(int version) : version_(version) {
    const VersionRow& row = versionRows()[std::size_t(version - 1)];
    rows_ = row.rows;
    columns_ = row.columns;
    dataCodewords_ = row.dataCodewords;
    checkCodewords_ = row.checkCodewords;
    blocks_ = row.blocks;
    finderRow_ = row.finderRow;
    finderBars_ = row.finderBars;
    fullBars_ = row.fullBars;
    // Every table row lists a top guide first. The bottom guide column is taken from the first
    // guide drawn up from the bottom edge.
    topGuideColumn_ = row.guides.front().column;
    for (const Guide& guide : row.guides)
        if (!guide.fromTop) {
            bottomGuideColumn_ = guide.column;
            break;
        }
    // Every module starts as neither data nor pattern; drawPatterns and placeData then fill these
    // two maps.
    bitOf_.assign(std::size_t(rows_) * std::size_t(columns_), -1);
    patternDark_.assign(bitOf_.size(), 0);
    drawPatterns();
    placeData();
}

void CodeOneLayout::drawPatterns() {
    const VersionRow& row = versionRows()[std::size_t(version_ - 1)];
    const auto set = [this](int column, int r) { patternDark_[index(column, r)] = 1; };
    // Example for version A (finderRow 6, 3 bars, 1 full): row 6 spans columns 0-17, and rows 8
    // and 10 span columns 1-16. Modules (1, 9) and (16, 9) join rows 8 and 10 at the ends.
    for (int bar = 0; bar < finderBars_; ++bar) {
        const int r = finderRow_ + 2 * bar;
        const bool full = bar < fullBars_;
        for (int c = full ? 0 : 1; c < (full ? columns_ : columns_ - 1); ++c) set(c, r);
        // The partial bars are joined at both ends into a frame.
        if (!full && bar != finderBars_ - 1) {
            set(1, r + 1);
            set(columns_ - 2, r + 1);
        }
    }
    for (const Guide& guide : row.guides)
        for (int i = 0; i < guide.length; ++i) set(guide.column, guide.fromTop ? i : rows_ - 1 - i);
    for (const Module& lone : row.loneModules) set(lone.column, lone.row);
    // The scan runs right to left so that a stub just set at c is not seen as dark when column c +
    // 1 is checked. A left-to-right scan would spread one stub across the rest of the row.
    for (const int r : row.stubRows)
        for (int c = columns_ - 1; c > 0; --c)
            if (patternDark_[index(c - 1, r)]) set(c, r);
}

void CodeOneLayout::placeData() {
    const VersionRow& row = versionRows()[std::size_t(version_ - 1)];
    // The grid has two rows a codeword row; each half holds half of them.
    const int halfRows = row.codewordRows;
    const auto stripColumn = [](const std::vector<int>& strips, int gridColumn) {
        int start = 0;
        for (std::size_t k = 0; k < strips.size(); ++k) {
            // Each earlier strip adds two skipped columns. For version A's top strips {4, 12},
            // grid column 5 falls in strip 1 and lands in module column 7, leaving columns 4 and 5
            // for the guide and its stub.
            if (gridColumn < start + strips[k]) return gridColumn + 2 * int(k);
            start += strips[k];
        }
        throw std::logic_error("Code One data column outside its strips");
    };
    const int codewords = dataCodewords_ + checkCodewords_;
    cells_.reserve(std::size_t(codewords) * 8);
    for (int i = 0; i < codewords; ++i) {
        const int gridRow = 2 * (i / row.codewordsAcross), gridColumn = 4 * (i % row.codewordsAcross);
        for (int bit = 0; bit < 8; ++bit) {
            const int r = gridRow + bit / 4, c = gridColumn + bit % 4;
            // The half is chosen per bit, so a codeword can be split. In version A, codeword 8 has
            // bits 0-3 in grid row 4 (top half) and bits 4-7 in grid row 5, which becomes module
            // row 11.
            const bool top = r < halfRows;
            const Cell cell{stripColumn(top ? row.topStrips : row.bottomStrips, c), top ? r : r + row.bottomRowOffset};
            if (bitOf_[index(cell.column, cell.row)] >= 0 || patternDark_[index(cell.column, cell.row)])
                throw std::logic_error("Code One data module placed twice");
            // cells_ index k equals the stream bit number, so cells()[k] and bitOf_ stay inverse
            // to each other.
            bitOf_[index(cell.column, cell.row)] = int(cells_.size());
            cells_.push_back(cell);
        }
    }
}

}  // namespace tervona::verify
