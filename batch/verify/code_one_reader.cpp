#include "batch/verify/code_one_reader.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "batch/verify/code_one_bitstream.h"
#include "batch/verify/code_one_layout.h"
#include "encode/generic_gf.h"
#include "encode/reed_solomon_decoder.h"

namespace tervona::verify {
namespace {

// The narrowest symbol, version A, is 18 modules across; a module is at
// least a pixel.
constexpr int kShortestBar = 18;
// Bars tried in one picture: a symbol shows a few, noise none; a picture with
// more long lines (a frame, underlined text) still costs a bounded time.
constexpr std::size_t kMaxBars = 256;
// Finder and guide modules that may read wrong (a scratch, a spot) before
// the grid is taken for misplaced: one in ten.
constexpr int kPatternErrorsPerTen = 1;

bool dark(const GreyPicture& picture, int x, int y) { return picture.at(x, y) < 128; }

// A row's dark run at least kShortestBar pixels long: a full-width bar of the
// finder, pixel columns [left, right).
struct Bar {
    int left, right, row;
    int width() const { return right - left; }
};

// Runs in consecutive rows within a pixel of each other at both ends belong
// to one bar; its widest row stands for it (an edge row, half covered, may
// come out short).
struct BarRows {
    Bar widest;
    Bar last;
};

void addRun(std::vector<BarRows>& open, std::vector<BarRows>& next, const Bar& run) {
    for (auto stack = open.begin(); stack != open.end(); ++stack)
        if (std::abs(stack->last.left - run.left) <= 1 && std::abs(stack->last.right - run.right) <= 1) {
            BarRows continued{run.width() > stack->widest.width() ? run : stack->widest, run};
            open.erase(stack);
            next.push_back(continued);
            return;
        }
    next.push_back({run, run});
}

// The picture's bars, widest first: the finder's full-width bar is the
// widest run of a symbol, so data that shows long runs does not come first.
std::vector<Bar> longRuns(const GreyPicture& picture) {
    std::vector<Bar> bars;
    std::vector<BarRows> open;
    for (int y = 0; y < picture.height; ++y) {
        std::vector<BarRows> next;
        for (int x = 0; x < picture.width;) {
            if (!dark(picture, x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < picture.width && dark(picture, x, y)) ++x;
            if (x - start >= kShortestBar) addRun(open, next, {start, x, y});
        }
        for (const BarRows& ended : open) bars.push_back(ended.widest);
        open = std::move(next);
    }
    for (const BarRows& ended : open) bars.push_back(ended.widest);
    std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.width() > b.width(); });
    if (bars.size() > kMaxBars) bars.resize(kMaxBars);
    return bars;
}

// Where the modules of a symbol lie: the pixel edge of its first column and
// row and the pitch across and down; the box of its edges as found.
struct Placement {
    double left, top, moduleWidth, moduleHeight;
    QRect box;
    int x(int column) const { return int(left + (column + 0.5) * moduleWidth); }
    int y(int row) const { return int(top + (row + 0.5) * moduleHeight); }
};

// The edges of the symbol of `layout` whose first full-width bar is `bar`:
// up the top guide to the top edge, down the bottom guide past the finder's
// bars to the bottom edge.
std::optional<Placement> place(const GreyPicture& picture, const Bar& bar, const CodeOneLayout& layout) {
    const double moduleWidth = double(bar.right - bar.left) / layout.columns();
    if (moduleWidth < 0.75) return std::nullopt;
    const int topGuide = int(bar.left + (layout.topGuideColumn() + 0.5) * moduleWidth);
    const int bottomGuide = int(bar.left + (layout.bottomGuideColumn() + 0.5) * moduleWidth);
    if (!dark(picture, topGuide, bar.row) || !dark(picture, bottomGuide, bar.row)) return std::nullopt;
    int top = bar.row;
    while (top > 0 && dark(picture, topGuide, top - 1)) --top;
    int y = bar.row;
    for (int run = 0; run < layout.finderBars(); ++run) {
        if (run > 0) {
            while (y < picture.height && !dark(picture, bottomGuide, y)) ++y;
            if (y == picture.height) return std::nullopt;
        }
        while (y < picture.height && dark(picture, bottomGuide, y)) ++y;
    }
    const double moduleHeight = double(y - top) / layout.rows();
    if (moduleHeight < 0.75 || moduleHeight > 3 * moduleWidth || moduleWidth > 3 * moduleHeight) return std::nullopt;
    // The bar must lie where the version has it.
    const double barRow = (bar.row + 0.5 - top) / moduleHeight;
    if (barRow < layout.finderRow() - 0.5 || barRow > layout.finderRow() + 1.5) return std::nullopt;
    return Placement{double(bar.left), double(top), moduleWidth, moduleHeight, QRect(bar.left, top, bar.right - bar.left, y - top)};
}

// A straight line through points (k, edge): the edge of module k.
class LineFit {
public:
    void add(double k, double edge) {
        n_ += 1;
        sk_ += k;
        se_ += edge;
        skk_ += k * k;
        ske_ += k * edge;
    }
    // Offset and pitch, or nothing for too few points.
    std::optional<std::pair<double, double>> line() const {
        const double d = n_ * skk_ - sk_ * sk_;
        if (n_ < 8 || d <= 0) return std::nullopt;
        const double pitch = (n_ * ske_ - sk_ * se_) / d;
        return std::pair{(se_ - pitch * sk_) / n_, pitch};
    }

private:
    double n_ = 0, sk_ = 0, se_ = 0, skk_ = 0, ske_ = 0;
};

// The pitch and first edge fitted to every edge between modules seen along
// the middles of the rows (across) or columns (down). The bar's ends are
// each known to half a pixel only, too little where a module is two printer
// dots; the many edges inside the symbol fall at every fraction of a pixel
// and place the grid to a small part of one.
void refine(const GreyPicture& picture, Placement& at, const CodeOneLayout& layout) {
    LineFit across, down;
    const auto fit = [](LineFit& line, double start, double pitch, int edge) {
        const double k = std::round((edge - start) / pitch);
        if (std::abs(edge - (start + k * pitch)) < 0.3 * pitch) line.add(k, edge);
    };
    for (int row = 0; row < layout.rows(); ++row) {
        const int y = at.y(row);
        for (int x = at.box.left() + 1; x < at.box.left() + at.box.width(); ++x)
            if (dark(picture, x, y) != dark(picture, x - 1, y)) fit(across, at.left, at.moduleWidth, x);
    }
    for (int column = 0; column < layout.columns(); ++column) {
        const int x = at.x(column);
        for (int y = at.box.top() + 1; y < at.box.top() + at.box.height(); ++y)
            if (dark(picture, x, y) != dark(picture, x, y - 1)) fit(down, at.top, at.moduleHeight, y);
    }
    // A fit that moves an edge of the symbol by more than a part of a
    // module is no better than the bar's ends.
    const auto near = [](double start, double pitch, int modules, int from, int size) {
        return std::abs(start - from) <= 0.4 * pitch && std::abs(start + modules * pitch - (from + size)) <= 0.4 * pitch;
    };
    if (const auto line = across.line(); line && near(line->first, line->second, layout.columns(), at.box.left(), at.box.width()))
        std::tie(at.left, at.moduleWidth) = *line;
    if (const auto line = down.line(); line && near(line->first, line->second, layout.rows(), at.box.top(), at.box.height()))
        std::tie(at.top, at.moduleHeight) = *line;
}

// Every module that carries no data has the colour of the version's
// pattern, but for a few.
bool patternMatches(const GreyPicture& picture, const Placement& at, const CodeOneLayout& layout) {
    int modules = 0, wrong = 0;
    for (int row = 0; row < layout.rows(); ++row)
        for (int column = 0; column < layout.columns(); ++column) {
            if (layout.isData(column, row)) continue;
            ++modules;
            wrong += dark(picture, at.x(column), at.y(row)) != layout.patternDark(column, row);
        }
    return wrong * 10 <= modules * kPatternErrorsPerTen;
}

const encode::TGenericGF& codeOneField() {
    static const encode::TGenericGF field(0x12D, 256, 0);
    return field;
}

// The data codewords: every block taken from the interleaved stream (block
// b holds codewords b, b + blocks, ...) and corrected.
std::optional<std::vector<std::uint8_t>> correctedData(const std::vector<std::uint8_t>& stream,
                                                       const CodeOneLayout& layout) {
    const int blocks = layout.blocks();
    const int data = layout.dataCodewords() / blocks, check = layout.checkCodewords() / blocks;
    std::vector<std::uint8_t> corrected(std::size_t(layout.dataCodewords()));
    std::vector<std::uint8_t> block(std::size_t(data + check));
    for (int b = 0; b < blocks; ++b) {
        for (int j = 0; j < data; ++j) block[std::size_t(j)] = stream[std::size_t(j * blocks + b)];
        for (int j = 0; j < check; ++j)
            block[std::size_t(data + j)] = stream[std::size_t(layout.dataCodewords() + j * blocks + b)];
        if (encode::CorrectReedSolomonBlock(codeOneField(), block, check, check / 2) < 0) return std::nullopt;
        for (int j = 0; j < data; ++j) corrected[std::size_t(j * blocks + b)] = block[std::size_t(j)];
    }
    return corrected;
}

std::optional<FoundSymbol> readAt(const GreyPicture& picture, const Placement& at, const CodeOneLayout& layout) {
    std::vector<std::uint8_t> stream(std::size_t(layout.dataCodewords() + layout.checkCodewords()), 0);
    const std::vector<CodeOneLayout::Cell>& cells = layout.cells();
    for (std::size_t k = 0; k < cells.size(); ++k)
        stream[k / 8] = std::uint8_t(stream[k / 8] << 1 | int(dark(picture, at.x(cells[k].column), at.y(cells[k].row))));
    const std::optional<std::vector<std::uint8_t>> data = correctedData(stream, layout);
    if (!data) return std::nullopt;
    std::optional<std::string> bytes = codeOneDataBytes(*data);
    if (!bytes) return std::nullopt;
    return FoundSymbol{std::move(*bytes), at.box, codeOneStartsWithFnc1(*data)};
}

std::optional<FoundSymbol> decodeUpright(const GreyPicture& picture) {
    for (const Bar& bar : longRuns(picture))
        for (int version = 1; version <= CodeOneLayout::kVersions; ++version) {
            const CodeOneLayout& layout = CodeOneLayout::forVersion(version);
            std::optional<Placement> at = place(picture, bar, layout);
            if (!at || !patternMatches(picture, *at, layout)) continue;
            refine(picture, *at, layout);
            if (std::optional<FoundSymbol> symbol = readAt(picture, *at, layout)) return symbol;
        }
    return std::nullopt;
}

// The picture turned a quarter clockwise: its left column becomes the top row.
GreyPicture turnedClockwise(const GreyPicture& picture) {
    GreyPicture turned{picture.height, picture.width, std::vector<std::uint8_t>(picture.pixels.size())};
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x)
            turned.pixels[std::size_t(y) * std::size_t(turned.width) + std::size_t(x)] = picture.at(y, picture.height - 1 - x);
    return turned;
}

// A box in a picture turned clockwise, in the picture before the turn (of
// `height` rows).
QRect turnedBack(const QRect& box, int height) {
    return QRect(box.top(), height - (box.left() + box.width()), box.height(), box.width());
}

}  // namespace

std::optional<FoundSymbol> decodeCodeOne(const GreyPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return std::nullopt;
    if (std::optional<FoundSymbol> symbol = decodeUpright(picture)) return symbol;
    std::vector<int> heights{picture.height};  // of the picture before each turn
    GreyPicture turned = turnedClockwise(picture);
    for (int quarter = 1;; ++quarter) {
        if (std::optional<FoundSymbol> symbol = decodeUpright(turned)) {
            for (auto height = heights.rbegin(); height != heights.rend(); ++height)
                symbol->box = turnedBack(symbol->box, *height);
            return symbol;
        }
        if (quarter == 3) return std::nullopt;
        heights.push_back(turned.height);
        turned = turnedClockwise(turned);
    }
}

}  // namespace tervona::verify
