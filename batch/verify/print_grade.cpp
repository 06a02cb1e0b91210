#include "batch/verify/print_grade.h"

#include <algorithm>
#include <cmath>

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
    std::vector<bool> dark;
    bool at(int column, int row) const { return dark[std::size_t(row) * columns + column]; }
};

// The bitmap's pixels a module: its shortest run of one colour along rows.
int pixelsPerModule(const encode::ModuleBitmap& symbol) {
    int shortest = symbol.width();
    for (int y = 0; y < symbol.height(); ++y) {
        int run = 1;
        for (int x = 1; x <= symbol.width(); ++x) {
            if (x < symbol.width() && symbol.isDark(x, y) == symbol.isDark(x - 1, y)) {
                ++run;
                continue;
            }
            shortest = std::min(shortest, run);
            run = 1;
        }
    }
    return std::max(1, shortest);
}

ModuleGrid moduleGrid(const encode::ModuleBitmap& symbol) {
    const int p = pixelsPerModule(symbol);
    ModuleGrid grid{symbol.width() / p, symbol.height() / p, {}};
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            grid.dark.push_back(symbol.isDark(column * p + p / 2, row * p + p / 2));
    return grid;
}

// Reflectance 0..1 of the middle third of each module of the box.
std::vector<double> moduleReflectances(const GreyBox& box, const ModuleGrid& grid) {
    std::vector<double> result;
    result.reserve(std::size_t(grid.columns) * std::size_t(grid.rows));
    const double w = double(box.width()) / grid.columns;
    const double h = double(box.height()) / grid.rows;
    for (int row = 0; row < grid.rows; ++row) {
        const double y0 = row * h;
        const int top = std::max(0, int(y0 + h / 3));
        const int bottom = std::min(box.height() - 1, int(std::ceil(y0 + 2 * h / 3)) - 1);
        for (int column = 0; column < grid.columns; ++column) {
            const double x0 = column * w;
            const int left = std::max(0, int(x0 + w / 3));
            const int right = std::min(box.width() - 1, int(std::ceil(x0 + 2 * w / 3)) - 1);
            const int count = std::max(0, bottom - top + 1) * std::max(0, right - left + 1);
            result.push_back(count ? double(box.lumaSum(left, top, right, bottom)) / count / GreyBox::kWhite1000 : 1.0);
        }
    }
    return result;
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
// their spread in module widths.
double moduleWidthSpread(const GreyBox& box, const ModuleGrid& grid, int threshold, bool across) {
    const int lines = across ? grid.rows : grid.columns;
    const int modules = across ? grid.columns : grid.rows;
    const int length = across ? box.width() : box.height();
    const double pitch = double(length) / modules;
    int least = 1 << 30;
    int most = 0;
    // Dark as the grey level rounded from the luma is dark: under `threshold`.
    const int darkBelow1000 = 1000 * threshold - 500;
    // Runs of one module are those of about one pitch.
    const int shortestOne = int(std::ceil(pitch / 2));
    const int longestOne = int(std::ceil(pitch * 3 / 2)) - 1;
    std::vector<int> luma;
    for (int line = 0; line < lines; ++line) {
        box.lumaLine(across, int((line + 0.5) * (across ? box.height() : box.width()) / lines), luma);
        // Runs between module edges, where the picture changes colour.
        int runStart = 0;
        bool previous = length > 0 && luma[0] < darkBelow1000;
        for (int i = 1; i <= length; ++i) {
            const bool dark = i < length && luma[std::size_t(i)] < darkBelow1000;
            if (i < length && dark == previous) continue;
            const int width = i - runStart;
            if (width >= shortestOne && width <= longestOne) {
                least = std::min(least, width);
                most = std::max(most, width);
            }
            runStart = i;
            previous = dark;
        }
    }
    return most >= least ? (most - least) / pitch : 0.0;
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
    const std::vector<double> r = moduleReflectances(grey, grid);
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
    const double spread = std::max(moduleWidthSpread(grey, grid, greyThreshold, true),
                                   moduleWidthSpread(grey, grid, greyThreshold, false));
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
