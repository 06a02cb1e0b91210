#include "batch/verify/qr_reader.h"

#include <QPointF>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "batch/verify/qr_bitstream.h"
#include "batch/verify/qr_finder.h"
#include "encode/error_correction_level.h"
#include "encode/matrix_util.h"
#include "encode/reed_solomon_decoder.h"
#include "encode/version.h"
#include "encode/version_template.h"

namespace tervona::verify {
namespace {

// Patterns tried as corners of a symbol, most often crossed first: enough for
// a symbol whose logo or data happens to show a pattern or two as well.
constexpr std::size_t kCandidatePatterns = 8;
// Bits a format or version information read may differ from the codeword it
// is taken for: both codes keep any two codewords at least 7 (format) or 8
// (version) bits apart.
constexpr int kMaxInformationErrors = 3;

struct Corners {
    FinderPattern topLeft, topRight, bottomLeft;
};

double distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Three patterns as the corners of a symbol: two legs of about equal length
// at about a right angle, modules of about the same size. The symbol is read
// as printed: top right lies clockwise of bottom left seen from top left.
std::optional<Corners> cornersOf(const FinderPattern& a, const FinderPattern& b, const FinderPattern& c) {
    const auto far = [](const FinderPattern& p, const FinderPattern& q) {
        return distance(p.centreX() - q.centreX(), p.centreY() - q.centreY());
    };
    const double ab = far(a, b), bc = far(b, c), ca = far(c, a);
    Corners corners;
    // The right angle lies opposite the longest side.
    if (bc >= ab && bc >= ca) corners = {a, b, c};
    else if (ca >= ab && ca >= bc) corners = {b, c, a};
    else corners = {c, a, b};
    const FinderPattern& o = corners.topLeft;
    const double ux = corners.topRight.centreX() - o.centreX(), uy = corners.topRight.centreY() - o.centreY();
    const double vx = corners.bottomLeft.centreX() - o.centreX(), vy = corners.bottomLeft.centreY() - o.centreY();
    const double legU = distance(ux, uy), legV = distance(vx, vy);
    if (legU < 7 * o.moduleSize() || legV < 7 * o.moduleSize()) return std::nullopt;
    if (legU > 1.2 * legV || legV > 1.2 * legU) return std::nullopt;
    if (std::abs(ux * vx + uy * vy) > 0.2 * legU * legV) return std::nullopt;
    for (const FinderPattern* p : {&corners.topRight, &corners.bottomLeft}) {
        if (p->moduleSize() > 1.5 * o.moduleSize() || o.moduleSize() > 1.5 * p->moduleSize()) return std::nullopt;
    }
    if (ux * vy - uy * vx < 0) std::swap(corners.topRight, corners.bottomLeft);
    return corners;
}

// Where the centres of a symbol's modules lie in the picture: an affine grid
// through the three finder centres (modules 3, 3 from the corners).
class ModuleGrid {
public:
    ModuleGrid(const Corners& corners, int dimension) {
        const double steps = dimension - 7;
        acrossX_ = (corners.topRight.centreX() - corners.topLeft.centreX()) / steps;
        acrossY_ = (corners.topRight.centreY() - corners.topLeft.centreY()) / steps;
        downX_ = (corners.bottomLeft.centreX() - corners.topLeft.centreX()) / steps;
        downY_ = (corners.bottomLeft.centreY() - corners.topLeft.centreY()) / steps;
        // The centre of module (0, 0), three modules from the finder's.
        originX_ = corners.topLeft.centreX() - 3 * (acrossX_ + downX_);
        originY_ = corners.topLeft.centreY() - 3 * (acrossY_ + downY_);
    }

    QPointF centre(int column, int row) const {
        return {originX_ + column * acrossX_ + row * downX_, originY_ + column * acrossY_ + row * downY_};
    }
    bool inside(const GreyPicture& picture, int column, int row) const {
        const QPointF p = centre(column, row);
        return p.x() >= 0 && p.y() >= 0 && p.x() < picture.width && p.y() < picture.height;
    }
    bool dark(const GreyPicture& picture, int column, int row) const {
        const QPointF p = centre(column, row);
        const int x = std::clamp(int(p.x()), 0, picture.width - 1);
        const int y = std::clamp(int(p.y()), 0, picture.height - 1);
        return picture.at(x, y) < 128;
    }

private:
    double originX_, originY_, acrossX_, acrossY_, downX_, downY_;
};

// The index of the codeword of a small code nearest one of its reads, if
// within kMaxInformationErrors bits; -1 when none is.
template <std::size_t N>
int nearestCodeword(const std::array<int, N>& codewords, std::initializer_list<int> reads) {
    int best = -1, bestErrors = kMaxInformationErrors + 1;
    for (const int read : reads) {
        for (std::size_t i = 0; i < N; ++i) {
            const int errors = std::popcount(unsigned(codewords[i] ^ read));
            if (errors < bestErrors) best = int(i), bestErrors = errors;
        }
    }
    return best;
}

// Both copies of the format or version information as read, bit 0 last.
using InformationCell = encode::TMatrixUtil::TCell (*)(int copy, int bit, int width);
std::array<int, 2> readInformation(const GreyPicture& picture, const ModuleGrid& grid, int dimension,
                                   InformationCell cellOf, int bits) {
    std::array<int, 2> reads{};
    for (int copy = 0; copy < 2; ++copy)
        for (int i = bits - 1; i >= 0; --i) {
            const encode::TMatrixUtil::TCell cell = cellOf(copy, i, dimension);
            reads[std::size_t(copy)] = reads[std::size_t(copy)] << 1 | int(grid.dark(picture, cell[0], cell[1]));
        }
    return reads;
}

// The version from the nearer of the two copies of the version information
// (versions 7 and above), or 0 when neither is near a codeword.
int readVersion(const GreyPicture& picture, const ModuleGrid& grid, int dimension) {
    static const std::array<int, 34> kCodewords = [] {
        std::array<int, 34> codes{};
        for (int v = 7; v <= 40; ++v) codes[std::size_t(v - 7)] = encode::TMatrixUtil::MakeVersionInfoBits(v);
        return codes;
    }();
    const auto reads = readInformation(picture, grid, dimension, encode::TMatrixUtil::VersionInfoCell, 18);
    const int found = nearestCodeword(kCodewords, {reads[0], reads[1]});
    return found < 0 ? 0 : found + 7;
}

// Level (as its two format bits) and mask from the nearer of the two copies
// of the format information; -1 when neither is near a codeword.
int readFormat(const GreyPicture& picture, const ModuleGrid& grid, int dimension) {
    static const std::array<int, 32> kCodewords = [] {
        std::array<int, 32> codes{};
        for (int value = 0; value < 32; ++value)
            codes[std::size_t(value)] =
                encode::TMatrixUtil::MakeTypeInfoBits(encode::TErrorCorrectionLevel(value >> 3), value & 7);
        return codes;
    }();
    const auto reads = readInformation(picture, grid, dimension, encode::TMatrixUtil::TypeInfoCell, 15);
    return nearestCodeword(kCodewords, {reads[0], reads[1]});
}

// The row of the block table for a level's format bits (L, M, Q, H).
int levelRow(int levelBits) {
    static constexpr int kRows[4] = {1, 0, 3, 2};  // M=00, L=01, H=10, Q=11
    return kRows[levelBits & 3];
}

// Check codewords the smallest symbols hold back to detect misreads rather
// than correct them.
int reservedCheckCodewords(int version, int row) {
    static constexpr int kFirst[4] = {3, 2, 1, 1};  // version 1: L, M, Q, H
    if (version == 1) return kFirst[row];
    if (row == 0 && version == 2) return 2;
    if (row == 0 && version == 3) return 1;
    return 0;
}

// All codewords of the symbol in placement order, unmasked.
std::vector<std::uint8_t> readCodewords(const GreyPicture& picture, const ModuleGrid& grid, int version, int mask) {
    const encode::TVersionTemplate& layout = encode::TVersionTemplate::ForVersion(version);
    const encode::TModuleGrid& masked = layout.MaskedFunctionPatterns[std::size_t(mask)];
    const int total = encode::TVersion::GetVersionForNumber(version).GetTotalCodewords();
    std::vector<std::uint8_t> codewords(std::size_t(total), 0);
    for (std::size_t k = 0; k < codewords.size() * 8; ++k) {
        const auto& cell = layout.DataCells[k];
        const bool bit = grid.dark(picture, cell[0], cell[1]) != masked.Get(cell[0], cell[1]);
        codewords[k >> 3] = std::uint8_t(codewords[k >> 3] << 1 | int(bit));
    }
    return codewords;
}

// The data codewords of the symbol: blocks taken apart from their
// interleaving and each corrected; nothing when a block can't be.
std::optional<std::vector<std::uint8_t>> correctedData(const std::vector<std::uint8_t>& codewords, int version,
                                                       int row) {
    const encode::TECBlocks& levelBlocks = encode::TVersion::GetVersionForNumber(version).GetECBlocks()[std::size_t(row)];
    const int check = levelBlocks.GetECCodewordsPerBlock();
    std::vector<int> dataLengths;
    for (const encode::TECB& group : levelBlocks.GetECBlocks())
        for (int i = 0; i < group.Count; ++i) dataLengths.push_back(group.DataCodewords);
    const std::size_t blocks = dataLengths.size();
    const int longest = *std::max_element(dataLengths.begin(), dataLengths.end());
    std::vector<std::vector<std::uint8_t>> blockWords(blocks);
    std::size_t next = 0;
    for (int k = 0; k < longest; ++k)
        for (std::size_t b = 0; b < blocks; ++b)
            if (k < dataLengths[b]) blockWords[b].push_back(codewords[next++]);
    for (int k = 0; k < check; ++k)
        for (std::size_t b = 0; b < blocks; ++b) blockWords[b].push_back(codewords[next++]);
    if (next != codewords.size()) return std::nullopt;
    const int maxErrors = (check - reservedCheckCodewords(version, row)) / 2;
    std::vector<std::uint8_t> data;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (encode::CorrectReedSolomonBlock(blockWords[b], check, maxErrors) < 0) return std::nullopt;
        data.insert(data.end(), blockWords[b].begin(), blockWords[b].begin() + dataLengths[b]);
    }
    return data;
}

// The symbol's outer corners: each finder's outer corner (the corner of its
// dark square away from the symbol's middle) and the fourth completing the
// parallelogram.
QRect symbolBox(const Corners& corners) {
    const double middleX = (corners.topRight.centreX() + corners.bottomLeft.centreX()) / 2;
    const double middleY = (corners.topRight.centreY() + corners.bottomLeft.centreY()) / 2;
    const auto outer = [&](const FinderPattern& p) {
        return QPointF(p.centreX() < middleX ? p.left : p.right, p.centreY() < middleY ? p.top : p.bottom);
    };
    const QPointF topLeft = outer(corners.topLeft);
    const QPointF topRight = outer(corners.topRight);
    const QPointF bottomLeft = outer(corners.bottomLeft);
    return boxOfCorners({topLeft, topRight, topRight + bottomLeft - topLeft, bottomLeft});
}

std::optional<FoundSymbol> readSymbol(const GreyPicture& picture, const Corners& corners) {
    const double module = (corners.topLeft.moduleSize() + corners.topRight.moduleSize() +
                           corners.bottomLeft.moduleSize()) / 3;
    const double legs =
        distance(corners.topRight.centreX() - corners.topLeft.centreX(), corners.topRight.centreY() - corners.topLeft.centreY()) +
        distance(corners.bottomLeft.centreX() - corners.topLeft.centreX(), corners.bottomLeft.centreY() - corners.topLeft.centreY());
    int version = int(std::lround((legs / 2 / module + 7 - 17) / 4));
    if (version < 1 || version > 40) return std::nullopt;
    if (version >= 7) {
        // The estimate from the finders' distance may be a version or two off
        // in large symbols; the version information settles it.
        const int read = readVersion(picture, ModuleGrid(corners, 17 + 4 * version), 17 + 4 * version);
        if (read == 0 || std::abs(read - version) > 2) return std::nullopt;
        version = read;
    }
    const int dimension = 17 + 4 * version;
    const ModuleGrid grid(corners, dimension);
    for (const auto& [column, row] : {std::pair{0, 0}, {dimension - 1, 0}, {0, dimension - 1}, {dimension - 1, dimension - 1}})
        if (!grid.inside(picture, column, row)) return std::nullopt;
    const int format = readFormat(picture, grid, dimension);
    if (format < 0) return std::nullopt;
    const int row = levelRow(format >> 3);
    const std::optional<std::vector<std::uint8_t>> data =
        correctedData(readCodewords(picture, grid, version, format & 7), version, row);
    if (!data) return std::nullopt;
    bool gs1 = false;
    std::optional<std::string> bytes = qrSegmentBytes(*data, version, &gs1);
    if (!bytes) return std::nullopt;
    return FoundSymbol{std::move(*bytes), symbolBox(corners), gs1};
}

}  // namespace

std::optional<FoundSymbol> decodeQrCode(const GreyPicture& picture) {
    // Every second row finds the patterns of a reader picture (two pixels a
    // module and more); every row those of smaller modules.
    for (const int rowStep : {2, 1}) {
        std::vector<FinderPattern> patterns = findFinderPatterns(picture, rowStep);
        // A pattern crossed by one line only is a chance arrangement of modules.
        std::erase_if(patterns, [](const FinderPattern& p) { return p.hits < 2; });
        if (patterns.size() > kCandidatePatterns) patterns.resize(kCandidatePatterns);
        for (std::size_t a = 0; a < patterns.size(); ++a)
            for (std::size_t b = a + 1; b < patterns.size(); ++b)
                for (std::size_t c = b + 1; c < patterns.size(); ++c)
                    if (const std::optional<Corners> corners = cornersOf(patterns[a], patterns[b], patterns[c]))
                        if (std::optional<FoundSymbol> symbol = readSymbol(picture, *corners)) return symbol;
    }
    return std::nullopt;
}

}  // namespace tervona::verify
