#include "batch/verify/print_grade.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "batch/verify/grade_thresholds.h"
#include "encode/version.h"

namespace tervona::verify {
namespace {

// The ideal grid: one value a module, from a bitmap of p x p pixels a module.
struct ModuleGrid {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> dark;
    bool at(int column, int row) const { return dark[std::size_t(row) * columns + column] != 0; }
};

// The bitmap's pixels a module: its shortest run of one colour along rows.
// No run is shorter than one pixel, so the search ends at the first such run
// (at once for the QR encoder's bitmaps, one pixel a module).
int pixelsPerModule(const encode::ModuleBitmap& symbol) {
    int shortest = symbol.width();
    for (int y = 0; y < symbol.height() && shortest > 1; ++y) {
        const std::uint8_t* row = symbol.row(y);
        int run = 1;
        bool previous = symbolPixelDark(row);
        for (int x = 1; x <= symbol.width(); ++x) {
            const bool dark = x < symbol.width() && symbolPixelDark(row + 3 * x);
            if (x < symbol.width() && dark == previous) {
                ++run;
                continue;
            }
            shortest = std::min(shortest, run);
            run = 1;
            previous = dark;
        }
    }
    return std::max(1, shortest);
}

ModuleGrid moduleGrid(const encode::ModuleBitmap& symbol) {
    const int p = pixelsPerModule(symbol);
    ModuleGrid grid{symbol.width() / p, symbol.height() / p, {}};
    grid.dark.resize(std::size_t(grid.columns) * std::size_t(grid.rows));
    for (int row = 0; row < grid.rows; ++row) {
        const std::uint8_t* pixels = symbol.row(row * p + p / 2);
        for (int column = 0; column < grid.columns; ++column)
            grid.dark[std::size_t(row) * grid.columns + column] = symbolPixelDark(pixels + 3 * (column * p + p / 2));
    }
    return grid;
}

// The middle third of each module along a side of `length` pixels, clipped
// to the box: first and last pixel, empty when first > last.
struct Third {
    int first;
    int last;
};

// The painter maps picture pixel x of a side of `length` pixels to module
// floor(x * modules / length): module i covers the pixels from
// ceil(i * length / modules) up to the next module's first, so where a
// module is not a whole number of pixels the leftover pixels fall one
// module at a time. The middle third of each module is read where the
// painter put it: its pixels but the outer third of them on either side.
void middleThirds(int modules, int length, std::vector<Third>& thirds) {
    thirds.resize(std::size_t(modules));
    const auto firstPixel = [&](int i) { return int((std::int64_t(i) * length + modules - 1) / modules); };
    for (int i = 0; i < modules; ++i) {
        const int start = firstPixel(i);
        const int end = firstPixel(i + 1);
        const int outer = (end - start) / 3;
        thirds[std::size_t(i)] = {std::max(0, start + outer), std::min(length - 1, end - 1 - outer)};
    }
}

int pixelsOf(Third third) { return std::max(0, third.last - third.first + 1); }

// Reflectance 0..1 of the middle third of each module of the box, into
// `result`, row by row. The middle thirds of a row of modules are summed
// along each picture row, the colour channels apart (the luma of a sum is
// the sum of the lumas); pixels outside the picture are white.
// Where the middle third of a module's columns is in a picture row: the
// byte offset of its first pixel in the picture, how many of its pixels are
// in the picture, and how many are outside (white).
struct ColumnSpan {
    std::ptrdiff_t offset;
    int inside;
    int outside;
};

template <int PixelBytes>
void moduleReflectances(const GreyBox& box, const ModuleGrid& grid, std::vector<double>& result) {
    thread_local std::vector<Third> across;
    thread_local std::vector<Third> down;
    thread_local std::vector<ColumnSpan> spans;
    thread_local std::vector<std::int64_t> sums;  // of each channel, for each module of a row
    thread_local std::vector<std::int64_t> rowSums;  // what the last row read added to them
    middleThirds(grid.columns, box.width(), across);
    middleThirds(grid.rows, box.height(), down);
    spans.clear();
    for (const Third& columns : across) {
        const GreyBox::Columns in = box.inside(columns.first, columns.last);
        const int inside = std::max(0, in.last - in.first + 1);
        spans.push_back({inside ? box.offset(in.first) : 0, inside, pixelsOf(columns) - inside});
    }
    result.resize(std::size_t(grid.columns) * std::size_t(grid.rows));
    sums.resize(std::size_t(grid.columns) * PixelBytes);
    rowSums.resize(sums.size());
    constexpr int kChannelWeights[3] = {299, 587, 114};
    for (int row = 0; row < grid.rows; ++row) {
        const Third rows = down[std::size_t(row)];
        std::fill(sums.begin(), sums.end(), 0);
        int rowsOutside = 0;
        int times = 0;  // rows like the last row read, that one included
        const auto addRows = [&] {
            if (times == 0) return;
            for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += rowSums[i] * times;
        };
        for (int y = rows.first; y <= rows.last; ++y) {
            const std::uint8_t* pixels = box.row(y);
            if (!pixels) {
                ++rowsOutside;
                continue;
            }
            // A row like the one above adds what that one added.
            if (times > 0 && box.sameRows(y - 1, y)) {
                ++times;
                continue;
            }
            addRows();
            times = 1;
            std::int64_t* added = rowSums.data();
            for (const ColumnSpan& span : spans) {
                const std::uint8_t* p = pixels + span.offset;
                std::int64_t channel[PixelBytes] = {};
                for (int x = 0; x < span.inside; ++x, p += PixelBytes)
                    for (int c = 0; c < PixelBytes; ++c) channel[c] += p[c];
                added = std::copy_n(channel, PixelBytes, added);
            }
        }
        addRows();
        const int rowsInside = pixelsOf(rows) - rowsOutside;
        double* out = &result[std::size_t(row) * grid.columns];
        for (int column = 0; column < grid.columns; ++column) {
            const ColumnSpan& span = spans[std::size_t(column)];
            const int wide = span.inside + span.outside;
            const int count = pixelsOf(rows) * wide;
            if (!count) {
                out[column] = 1.0;
                continue;
            }
            std::int64_t luma = std::int64_t(GreyBox::kWhite1000) *
                                (std::int64_t(span.outside) * rowsInside + std::int64_t(wide) * rowsOutside);
            const std::int64_t* sum = &sums[std::size_t(column) * PixelBytes];
            if constexpr (PixelBytes == 1)
                luma += 1000 * sum[0];
            else
                for (int c = 0; c < 3; ++c) luma += kChannelWeights[c] * sum[c];
            out[column] = double(luma) / count / GreyBox::kWhite1000;
        }
    }
}

// The modules of a QR Code that never change: finders with their separators,
// timing patterns and alignment patterns.
std::vector<bool> qrFixedModules(int n) {
    std::vector<bool> fixed(std::size_t(n) * n, false);
    const auto mark = [&](int c, int r) {
        if (c >= 0 && r >= 0 && c < n && r < n) fixed[std::size_t(r) * n + c] = true;
    };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            mark(c, r);
            mark(n - 1 - c, r);
            mark(c, n - 1 - r);
        }
    for (int i = 8; i < n - 8; ++i) {
        mark(i, 6);
        mark(6, i);
    }
    const int version = (n - 17) / 4;
    if (version < 2 || version > 40) return fixed;
    const std::vector<int>& centres = encode::TVersion::GetVersionForNumber(version).GetAlignmentPatternCenters();
    for (int cy : centres)
        for (int cx : centres) {
            const bool underFinder = (cx < 9 && cy < 9) || (cx > n - 10 && cy < 9) || (cx < 9 && cy > n - 10);
            if (underFinder) continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) mark(cx + dx, cy + dy);
        }
    return fixed;
}

bool isQrSize(const ModuleGrid& grid) {
    return grid.columns == grid.rows && grid.columns >= 21 && grid.columns <= 177 && (grid.columns - 17) % 4 == 0;
}

// Codewords level L corrects, across all blocks.
int qrCorrectableCodewords(int n) {
    const encode::TECBlocks& blocks =
        encode::TVersion::GetVersionForNumber((n - 17) / 4).GetECBlocks()[0];
    return blocks.GetNumBlocks() * (blocks.GetECCodewordsPerBlock() / 2);
}

// The widths of runs one module long (those of about one pitch): the
// shortest and the longest seen, and their spread in module widths.
class OneModuleRuns {
public:
    explicit OneModuleRuns(double pitch)
        : pitch_(pitch), shortestOne_(int(std::ceil(pitch / 2))), longestOne_(int(std::ceil(pitch * 3 / 2)) - 1) {}
    void add(int width) {
        if (width < shortestOne_ || width > longestOne_) return;
        least_ = std::min(least_, width);
        most_ = std::max(most_, width);
    }
    // Where a module is not a whole number of pixels the painter makes
    // modules of the two widths either side of the pitch: that spread is
    // the grid itself. Any more is the print's.
    double spread() const {
        if (most_ < least_) return 0.0;
        const bool painterWidths = least_ == int(std::floor(pitch_)) && most_ == int(std::ceil(pitch_));
        return painterWidths ? 0.0 : (most_ - least_) / pitch_;
    }

private:
    double pitch_;
    int shortestOne_;
    int longestOne_;
    int least_ = 1 << 30;
    int most_ = 0;
};

// One line's runs as its pixels are read in order: a run ends where the
// picture changes colour, and where the line ends. Pixels outside the
// picture are white, never dark.
struct LineRuns {
    int runStart = 0;
    bool previous = false;  // dark

    void start(int first, bool dark) { previous = first == 0 && dark; }
    void pixel(int i, bool dark, OneModuleRuns& runs) {
        if (dark == previous) return;
        runs.add(i - runStart);
        runStart = i;
        previous = dark;
    }
    // `end`: where the picture ends along the line; white after it.
    void finish(int end, int length, OneModuleRuns& runs) {
        if (previous && end < length) pixel(end, false, runs);
        if (length > 0) runs.add(length - runStart);
    }
};

// How many pixels from `p` on have the bytes of the one before them, read
// eight bytes at a time (the line must hold the eight bytes from `p`).
template <int PixelBytes>
int repeatedPixels(const std::uint8_t* p) {
    std::uint64_t here;
    std::uint64_t before;
    std::memcpy(&here, p, sizeof here);
    std::memcpy(&before, p - PixelBytes, sizeof before);
    const std::uint64_t differ = here ^ before;
    if (differ == 0) return 8 / PixelBytes;
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(differ) : std::countl_zero(differ);
    return bits / 8 / PixelBytes;
}

// The runs of the rows through the middle of each module row. Along a
// row, pixels that repeat the one before are passed over in eights of bytes.
template <int PixelBytes>
void acrossRuns(const GreyBox& box, int lines, int darkBelow1000, OneModuleRuns& runs) {
    const int length = box.width();
    const GreyBox::Columns columns = box.inside(0, length - 1);
    const int first = std::max(0, columns.first);
    const int end = std::min(length, columns.last + 1);
    const auto darkAt = [darkBelow1000](const std::uint8_t* p) { return luma1000At<PixelBytes>(p) < darkBelow1000; };
    constexpr int kPixelsHoldingEightBytes = (8 + PixelBytes - 1) / PixelBytes;
    for (int line = 0; line < lines; ++line) {
        LineRuns state;
        const std::uint8_t* row = box.row(int((line + 0.5) * box.height() / lines));
        if (row && first < end) {
            const std::uint8_t* p = row + box.offset(first);
            state.start(first, darkAt(p));
            state.pixel(first, darkAt(p), runs);
            for (int i = first + 1; i < end;) {
                p += PixelBytes;
                if (i + kPixelsHoldingEightBytes <= end) {
                    if (const int repeated = repeatedPixels<PixelBytes>(p)) {
                        i += repeated;
                        p += (repeated - 1) * PixelBytes;
                        continue;
                    }
                }
                state.pixel(i, darkAt(p), runs);
                ++i;
            }
        }
        state.finish(end, length, runs);
    }
}

// The runs of the columns through the middle of each module column, read
// row by row: a row with the pixels of the row above changes no run.
template <int PixelBytes>
void downRuns(const GreyBox& box, int lines, int darkBelow1000, OneModuleRuns& runs) {
    const int length = box.height();
    const GreyBox::Columns columns = box.inside(0, box.width() - 1);
    int first = 0;
    int end = length;
    while (first < length && !box.row(first)) ++first;
    while (end > first && !box.row(end - 1)) --end;
    thread_local std::vector<LineRuns> states;
    thread_local std::vector<std::ptrdiff_t> offsets;  // of the lines inside the picture
    thread_local std::vector<std::size_t> insideLines;
    states.assign(std::size_t(lines), LineRuns());
    offsets.clear();
    insideLines.clear();
    for (int line = 0; line < lines; ++line) {
        const int at = int((line + 0.5) * box.width() / lines);
        if (at < columns.first || at > columns.last) continue;
        insideLines.push_back(std::size_t(line));
        offsets.push_back(box.offset(at));
    }
    const auto darkAt = [darkBelow1000](const std::uint8_t* p) { return luma1000At<PixelBytes>(p) < darkBelow1000; };
    for (int y = first; y < end; ++y) {
        if (y > first && box.sameRows(y - 1, y)) continue;
        const std::uint8_t* row = box.row(y);
        for (std::size_t j = 0; j < insideLines.size(); ++j) {
            LineRuns& state = states[insideLines[j]];
            const bool dark = darkAt(row + offsets[j]);
            if (y == first) state.start(first, dark);
            state.pixel(y, dark, runs);
        }
    }
    for (LineRuns& state : states) state.finish(end, length, runs);
}

// Along each module row and column, the widths of runs one module long;
// the larger spread of the two in module widths. Dark is where the grey
// level rounded from the luma is under `threshold`.
template <int PixelBytes>
double gridSpread(const GreyBox& box, const ModuleGrid& grid, int threshold) {
    const int darkBelow1000 = 1000 * threshold - 500;
    OneModuleRuns across(double(box.width()) / grid.columns);
    acrossRuns<PixelBytes>(box, grid.rows, darkBelow1000, across);
    OneModuleRuns down(double(box.height()) / grid.rows);
    downRuns<PixelBytes>(box, grid.columns, darkBelow1000, down);
    return std::max(across.spread(), down.spread());
}

}  // namespace

QString gradeLetter(Grade grade) {
    static const char* const letters = "FDCBA";
    return QString(QChar(letters[int(grade)]));
}

Grade minimumGradeAt(int position) {
    if (position < 0 || position > kDefaultMinimumGradePosition) position = kDefaultMinimumGradePosition;
    return Grade(int(Grade::A) - position);
}

const GradedParameter* QualityGrade::lowest() const {
    for (const GradedParameter& p : parameters)
        if (p.grade == overall) return &p;
    return nullptr;
}

QualityGrade gradeSymbol(const QImage& picture, const QRect& box, const encode::ModuleBitmap& symbol,
                         bool qrLevelL, bool decoded) {
    return gradeSymbol(GreyBox(picture, box), symbol, qrLevelL, decoded);
}

QualityGrade gradeSymbol(const GreyBox& grey, const encode::ModuleBitmap& symbol, bool qrLevelL, bool decoded) {
    QualityGrade result;
    const ModuleGrid grid = moduleGrid(symbol);
    if (grid.columns == 0 || grid.rows == 0 || grey.width() <= 0 || grey.height() <= 0) return result;
    thread_local std::vector<double> r;
    if (grey.pixelBytes() == 1)
        moduleReflectances<1>(grey, grid, r);
    else
        moduleReflectances<3>(grey, grid, r);
    const auto [rMin, rMax] = std::minmax_element(r.begin(), r.end());
    const double contrast = *rMax - *rMin;
    const double threshold = (*rMax + *rMin) / 2;

    const bool qr = qrLevelL && isQrSize(grid);
    const std::vector<bool> fixed = qr ? qrFixedModules(grid.columns) : std::vector<bool>();
    double modulation = 1;
    int fixedDamaged = 0;
    int dataDamaged = 0;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t i = std::size_t(row) * grid.columns + column;
            const bool seenDark = r[i] < threshold;
            const bool isFixed = qr ? fixed[i]
                                    : row == 0 || column == 0 || row == grid.rows - 1 || column == grid.columns - 1;
            if (seenDark != grid.at(column, row)) {
                ++(isFixed ? fixedDamaged : dataDamaged);
                continue;
            }
            if (contrast > 0) modulation = std::min(modulation, std::abs(r[i] - threshold) / (contrast / 2));
        }
    if (contrast <= 0) modulation = 0;

    const double across = double(grey.width()) / grid.columns;
    const double down = double(grey.height()) / grid.rows;
    const double axial = std::abs(across - down) / ((across + down) / 2);
    const int greyThreshold = int(threshold * 255);
    const double spread = grey.pixelBytes() == 1 ? gridSpread<1>(grey, grid, greyThreshold)
                                                 : gridSpread<3>(grey, grid, greyThreshold);
    // A damaged codeword (a block of 2 x 4 modules) has about half of its
    // modules wrong, and a damaged blob also cuts codewords at its edge:
    // about one codeword in error for every three wrong modules.
    const double capacity = qr ? qrCorrectableCodewords(grid.columns) : std::max(1.0, 0.1 * r.size() / 8);
    const double codewordErrors = std::ceil(dataDamaged / 3.0);
    const double unusedCorrection = std::max(0.0, 1 - codewordErrors / capacity);

    result.parameters = {
        {"symbol-contrast", atLeast(contrast, {0.70, 0.55, 0.40, 0.20}), contrast},
        {"modulation", atLeast(modulation, {0.50, 0.40, 0.30, 0.20}), modulation},
        {"axial-nonuniformity", atMost(axial, {0.06, 0.08, 0.10, 0.12}), axial},
        {"grid-nonuniformity", atMost(spread, {0.20, 0.30, 0.40, 0.50}), spread},
        {"fixed-pattern-damage", atMost(fixedDamaged, {0, 1, 2, 3}), double(fixedDamaged)},
        {"unused-error-correction", atLeast(unusedCorrection, {0.62, 0.50, 0.37, 0.25}), unusedCorrection},
    };
    result.overall = Grade::A;
    for (const GradedParameter& p : result.parameters) result.overall = std::min(result.overall, p.grade);
    if (!decoded) result.overall = Grade::F;
    return result;
}

IdealModules idealModules(const encode::ModuleBitmap& symbol) {
    ModuleGrid grid = moduleGrid(symbol);
    return {grid.columns, grid.rows, std::move(grid.dark)};
}

Grade gradeAtLeast(double value, double a, double b, double c, double d) { return atLeast(value, {a, b, c, d}); }

Grade gradeAtMost(double value, double a, double b, double c, double d) { return atMost(value, {a, b, c, d}); }

}  // namespace tervona::verify
