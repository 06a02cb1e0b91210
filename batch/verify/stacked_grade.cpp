#include "batch/verify/stacked_grade.h"

#include <algorithm>
#include <cmath>

#include "batch/verify/pdf417_codewords.h"

namespace tervona::verify {
namespace {

// Check codewords our reader keeps back from correction.
constexpr int kReservedCheckCodewords = 2;
// How far before its place in the grid a picture of whole pixels may put an
// edge (rounding to the nearest pixel); rounding down puts it up to a pixel
// after.
constexpr double kPixelRounding = 0.5;

// The ideal grid and the reflectance 0..1 of its modules: the mean
// of the pixels the label's painter gives the module (pixel x shows module
// x / pixels-a-module, rounded down), along the picture row through the
// middle of its module row. Every module has a pixel from one pixel a
// module up, and each pixel shows one module, so a clean picture of small
// modules measures as clean.
struct Measured {
    IdealModules ideal;
    std::vector<double> reflectance;
    bool idealDark(int column, int row) const { return ideal.at(column, row); }
    double at(int column, int row) const { return reflectance[std::size_t(row) * std::size_t(ideal.columns) + std::size_t(column)]; }
};

// The first pixel of `length` showing module i of `count`, in whole numbers
// as the painter counts (a product of doubles may land past the boundary).
int firstPixel(int i, int length, int count) { return int((std::int64_t(i) * length + count - 1) / count); }

// The reflectances of the module rows `scanned` (the others stay white).
void measure(const GreyBox& box, const std::vector<int>& scanned, Measured& m) {
    const int columns = m.ideal.columns, rows = m.ideal.rows;
    const double down = double(box.height()) / rows;
    const GreyBox::Columns inside = box.inside(0, box.width() - 1);
    m.reflectance.assign(std::size_t(columns) * std::size_t(rows), 1.0);
    for (const int row : scanned) {
        const int y = std::clamp(int((row + 0.5) * down), firstPixel(row, box.height(), rows),
                                 firstPixel(row + 1, box.height(), rows) - 1);
        const std::uint8_t* pixels = box.row(std::min(box.height() - 1, y));
        if (!pixels) continue;
        for (int column = 0; column < columns; ++column) {
            const int from = firstPixel(column, box.width(), columns), to = firstPixel(column + 1, box.width(), columns);
            long sum = 0;
            for (int x = from; x < to; ++x) {
                if (x < inside.first || x > inside.last) {
                    sum += GreyBox::kWhite1000;
                    continue;
                }
                const std::uint8_t* p = pixels + box.offset(x);
                sum += box.pixelBytes() == 1 ? luma1000At<1>(p) : luma1000At<3>(p);
            }
            if (to > from) m.reflectance[std::size_t(row) * std::size_t(columns) + std::size_t(column)] =
                double(sum) / (to - from) / GreyBox::kWhite1000;
        }
    }
}

// The symbol rows: runs of module rows alike in the ideal grid, first and
// last module row of each.
struct Band {
    int first;
    int last;
    int middle() const { return (first + last) / 2; }
};

std::vector<Band> bandsOf(const IdealModules& ideal) {
    std::vector<Band> bands;
    const auto rowStart = [&ideal](int row) { return ideal.dark.begin() + std::ptrdiff_t(row) * ideal.columns; };
    for (int row = 0; row < ideal.rows; ++row) {
        const bool same = row > 0 && std::equal(rowStart(row), rowStart(row + 1), rowStart(row - 1));
        if (same)
            bands.back().last = row;
        else
            bands.push_back({row, row});
    }
    return bands;
}

// The picture's dark pixels along the box row y, by a luma threshold; light
// outside the picture.
std::vector<bool> scanLine(const GreyBox& box, int y, int darkBelow1000) {
    std::vector<bool> dark(std::size_t(box.width()), false);
    const std::uint8_t* row = box.row(y);
    if (!row) return dark;
    const GreyBox::Columns inside = box.inside(0, box.width() - 1);
    for (int x = std::max(0, inside.first); x <= inside.last; ++x) {
        const std::uint8_t* p = row + box.offset(x);
        const int luma = box.pixelBytes() == 1 ? luma1000At<1>(p) : luma1000At<3>(p);
        dark[std::size_t(x)] = luma < darkBelow1000;
    }
    return dark;
}

// The largest distance in modules of an ideal edge of a scan from the
// nearest seen edge of the same kind, beyond the pixel within which whole
// pixels may place it (rounded down or to the nearest; half a module when
// no edge is near).
double worstEdge(const Measured& m, int moduleRow, const std::vector<bool>& seen, double pitch) {
    double worst = 0;
    for (int column = 1; column < m.ideal.columns; ++column) {
        const bool darkAfter = m.idealDark(column, moduleRow);
        if (darkAfter == m.idealDark(column - 1, moduleRow)) continue;
        const double expected = column * pitch;
        double nearest = 0.5;
        const int from = std::max(1, int(expected - pitch)), to = std::min(int(seen.size()) - 1, int(expected + pitch));
        for (int x = from; x <= to; ++x)
            if (seen[std::size_t(x)] == darkAfter && seen[std::size_t(x - 1)] != darkAfter)
                nearest = std::min(nearest, std::max({0.0, expected - kPixelRounding - x, x - expected - 1}) / pitch);
        worst = std::max(worst, nearest);
    }
    return worst;
}

// The largest spread of reflectance within one element of a scan.
double worstElementSpread(const Measured& m, int moduleRow) {
    double worst = 0;
    for (int start = 0; start < m.ideal.columns;) {
        int end = start;
        double low = m.at(start, moduleRow), high = low;
        while (end + 1 < m.ideal.columns && m.idealDark(end + 1, moduleRow) == m.idealDark(start, moduleRow)) {
            ++end;
            low = std::min(low, m.at(end, moduleRow));
            high = std::max(high, m.at(end, moduleRow));
        }
        worst = std::max(worst, high - low);
        start = end + 1;
    }
    return worst;
}

// Codewords of a PDF417 symbol seen as encoded, and its data codewords seen
// wrong, band by band; and the check codewords its row indicators declare.
struct CodewordCount {
    int total = 0;
    int seenRight = 0;
    int dataWrong = 0;
    int checkCodewords = 0;
};

bool seenAsEncoded(const Measured& m, const Band& band, int left, double threshold) {
    for (int column = left; column < left + 17; ++column)
        if ((m.at(column, band.middle()) < threshold) != m.idealDark(column, band.middle())) return false;
    return true;
}

CodewordCount pdf417Codewords(const Measured& m, const std::vector<Band>& bands, double threshold) {
    CodewordCount count;
    const int columns = (m.ideal.columns - 69) / 17;
    if (columns < 1 || bands.size() < 2) return count;
    // The left row indicator of the second row: the level times 3, plus.
    std::uint32_t bits = 0;
    for (int column = 17; column < 34; ++column) bits = bits << 1 | std::uint32_t(m.idealDark(column, bands[1].middle()));
    const Pdf417Codeword indicator = pdf417Codeword(bits);
    if (indicator.value >= 0) count.checkCodewords = 2 << ((indicator.value % 30) / 3);
    for (const Band& band : bands)
        for (int column = 0; column < columns + 2; ++column) {
            const bool right = seenAsEncoded(m, band, 17 * (column + 1), threshold);
            ++count.total;
            count.seenRight += right;
            if (!right && column > 0 && column <= columns) ++count.dataWrong;
        }
    return count;
}

double minimumModulation(const Measured& m, const std::vector<Band>& bands, double threshold, double contrast) {
    if (contrast <= 0) return 0;
    double modulation = 1;
    for (const Band& band : bands)
        for (int column = 0; column < m.ideal.columns; ++column) {
            const double r = m.at(column, band.middle());
            if ((r < threshold) == m.idealDark(column, band.middle()))
                modulation = std::min(modulation, std::abs(r - threshold) / (contrast / 2));
        }
    return modulation;
}

}  // namespace

QualityGrade gradeStackedSymbol(const GreyBox& box, const encode::ModuleBitmap& symbol, bool pdf417, bool decoded) {
    QualityGrade result;
    Measured m{idealModules(symbol), {}};
    if (m.ideal.columns == 0 || m.ideal.rows == 0 || box.width() <= 0 || box.height() <= 0) return result;
    const std::vector<Band> bands = bandsOf(m.ideal);
    std::vector<int> scanned;
    for (const Band& band : bands) scanned.push_back(band.middle());
    measure(box, scanned, m);
    double rMin = 1, rMax = 0;
    for (const int row : scanned)
        for (int column = 0; column < m.ideal.columns; ++column) {
            rMin = std::min(rMin, m.at(column, row));
            rMax = std::max(rMax, m.at(column, row));
        }
    const double contrast = std::max(0.0, rMax - rMin);
    const double threshold = (rMax + rMin) / 2;
    const double pitch = double(box.width()) / m.ideal.columns;
    const double rowPitch = double(box.height()) / m.ideal.rows;
    double worstShift = 0, worstSpread = 0;
    for (const Band& band : bands) {
        const int y = int((band.middle() + 0.5) * rowPitch);
        const std::vector<bool> seen = scanLine(box, y, int(std::lround(threshold * GreyBox::kWhite1000)));
        worstShift = std::max(worstShift, worstEdge(m, band.middle(), seen, pitch));
        worstSpread = std::max(worstSpread, worstElementSpread(m, band.middle()));
    }
    const double decodability = std::max(0.0, 1 - 2 * worstShift);
    const double defects = contrast > 0 ? worstSpread / contrast : 1.0;
    const double modulation = minimumModulation(m, bands, threshold, contrast);
    result.parameters = {
        {"symbol-contrast", gradeAtLeast(contrast, 0.70, 0.55, 0.40, 0.20), contrast},
        {"modulation", gradeAtLeast(modulation, 0.50, 0.40, 0.30, 0.20), modulation},
        {"decodability", gradeAtLeast(decodability, 0.62, 0.50, 0.37, 0.25), decodability},
        {"defects", gradeAtMost(defects, 0.15, 0.20, 0.25, 0.30), defects},
    };
    if (pdf417) {
        const CodewordCount count = pdf417Codewords(m, bands, threshold);
        const double yield = count.total > 0 ? double(count.seenRight) / count.total : 0.0;
        const int usable = count.checkCodewords - kReservedCheckCodewords;
        const double unused = usable > 0 ? std::max(0.0, 1 - 2.0 * count.dataWrong / usable) : count.dataWrong == 0;
        result.parameters.push_back({"codeword-yield", gradeAtLeast(yield, 0.71, 0.64, 0.57, 0.50), yield});
        result.parameters.push_back(
            {"unused-error-correction", gradeAtLeast(unused, 0.62, 0.50, 0.37, 0.25), unused});
    }
    result.overall = Grade::A;
    for (const GradedParameter& p : result.parameters) result.overall = std::min(result.overall, p.grade);
    if (!decoded) result.overall = Grade::F;
    return result;
}

}  // namespace tervona::verify
