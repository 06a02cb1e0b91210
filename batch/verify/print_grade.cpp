#include "batch/verify/print_grade.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "batch/verify/reader_picture.h"
#include "encode/version.h"

namespace tervona::verify {
namespace {

// Lower bounds of A, B, C and D for a measure where more is better.
struct Thresholds {
    double a, b, c, d;
};

Grade atLeast(double value, Thresholds t) {
    if (value >= t.a) return Grade::A;
    if (value >= t.b) return Grade::B;
    if (value >= t.c) return Grade::C;
    if (value >= t.d) return Grade::D;
    return Grade::F;
}

// Upper bounds of A, B, C and D for a measure where less is better.
Grade atMost(double value, Thresholds t) {
    if (value <= t.a) return Grade::A;
    if (value <= t.b) return Grade::B;
    if (value <= t.c) return Grade::C;
    if (value <= t.d) return Grade::D;
    return Grade::F;
}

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

void middleThirds(int modules, int length, std::vector<Third>& thirds) {
    thirds.resize(std::size_t(modules));
    const double pitch = double(length) / modules;
    for (int i = 0; i < modules; ++i) {
        const double start = i * pitch;
        thirds[std::size_t(i)] = {std::max(0, int(start + pitch / 3)),
                                  std::min(length - 1, int(std::ceil(start + 2 * pitch / 3)) - 1)};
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
    constexpr int kChannelWeights[3] = {299, 587, 114};
    for (int row = 0; row < grid.rows; ++row) {
        const Third rows = down[std::size_t(row)];
        std::fill(sums.begin(), sums.end(), 0);
        int rowsOutside = 0;
        for (int y = rows.first; y <= rows.last; ++y) {
            const std::uint8_t* pixels = box.row(y);
            if (!pixels) {
                ++rowsOutside;
                continue;
            }
            std::int64_t* sum = sums.data();
            for (const ColumnSpan& span : spans) {
                const std::uint8_t* p = pixels + span.offset;
                std::int64_t channel[PixelBytes] = {};
                for (int x = 0; x < span.inside; ++x, p += PixelBytes)
                    for (int c = 0; c < PixelBytes; ++c) channel[c] += p[c];
                for (int c = 0; c < PixelBytes; ++c) sum[c] += channel[c];
                sum += PixelBytes;
            }
        }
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

// Along each module row (or column), the widths of runs one module long;
// their spread in module widths. Each line is read once through the middle
// of its modules, dark where the grey level rounded from the luma is under
// `threshold`; outside the picture it is white, never dark.
template <int PixelBytes>
double moduleWidthSpread(const GreyBox& box, const ModuleGrid& grid, int threshold, bool across) {
    const int lines = across ? grid.rows : grid.columns;
    const int modules = across ? grid.columns : grid.rows;
    const int length = across ? box.width() : box.height();
    const double pitch = double(length) / modules;
    int least = 1 << 30;
    int most = 0;
    const int darkBelow1000 = 1000 * threshold - 500;
    // Runs of one module are those of about one pitch.
    const int shortestOne = int(std::ceil(pitch / 2));
    const int longestOne = int(std::ceil(pitch * 3 / 2)) - 1;
    const auto measure = [&](int width) {
        if (width < shortestOne || width > longestOne) return;
        least = std::min(least, width);
        most = std::max(most, width);
    };
    // The part of each line inside the picture: [first, end).
    const GreyBox::Columns columns = box.inside(0, box.width() - 1);
    int first = 0;
    int end = length;
    if (across) {
        first = std::max(0, columns.first);
        end = std::min(length, columns.last + 1);
    } else {
        while (first < length && !box.row(first)) ++first;
        while (end > first && !box.row(end - 1)) --end;
    }
    for (int line = 0; line < lines; ++line) {
        const int at = int((line + 0.5) * (across ? box.height() : box.width()) / lines);
        const bool lineInside = across ? box.row(at) != nullptr : at >= columns.first && at <= columns.last;
        int runStart = 0;
        bool previous = false;
        if (lineInside && first < end) {
            const std::uint8_t* p = across ? box.row(at) + box.offset(first) : box.row(first) + box.offset(at);
            const std::ptrdiff_t step = across ? PixelBytes : box.stride();
            // Runs between module edges, where the picture changes colour.
            const auto darkAt = [darkBelow1000](const std::uint8_t* pixel) {
                return luma1000At<PixelBytes>(pixel) < darkBelow1000;
            };
            previous = first == 0 && darkAt(p);
            const auto edge = [&](int i, bool dark) {
                if (dark == previous) return;
                measure(i - runStart);
                runStart = i;
                previous = dark;
            };
            if constexpr (PixelBytes == 3) {
                // A pixel with the bytes of the one before continues its run;
                // along a row, five such pixels are compared at once.
                std::uint32_t lastKey = kNoRgbKey;
                for (int i = first; i + 1 < end; ++i, p += step) {
                    if (across && i > first && i + 5 < end && std::memcmp(p - 3, p, 15) == 0) {
                        i += 4;
                        p += 4 * step;
                        continue;
                    }
                    const std::uint32_t key = rgbKey(p);
                    if (key == lastKey) continue;
                    lastKey = key;
                    edge(i, darkAt(p));
                }
                edge(end - 1, darkAt(p));  // perhaps the picture's last pixel
            } else {
                for (int i = first; i < end; ++i, p += step) edge(i, darkAt(p));
            }
        }
        // Past the picture the line is white, and it ends in any case.
        if (previous && end < length) {
            measure(end - runStart);
            runStart = end;
        }
        if (length > 0) measure(length - runStart);
    }
    return most >= least ? (most - least) / pitch : 0.0;
}

template <int PixelBytes>
double gridSpread(const GreyBox& box, const ModuleGrid& grid, int threshold) {
    return std::max(moduleWidthSpread<PixelBytes>(box, grid, threshold, true),
                    moduleWidthSpread<PixelBytes>(box, grid, threshold, false));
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
    QualityGrade result;
    const ModuleGrid grid = moduleGrid(symbol);
    if (grid.columns == 0 || grid.rows == 0 || box.isEmpty()) return result;
    const GreyBox grey(picture, box);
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

    const double across = double(box.width()) / grid.columns;
    const double down = double(box.height()) / grid.rows;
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

}  // namespace tervona::verify
