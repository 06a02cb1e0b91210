#include "batch/verify/pdf417_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "batch/verify/pdf417_bitstream.h"
#include "batch/verify/pdf417_correction.h"
#include "batch/verify/pdf417_lines.h"

namespace tervona::verify {
namespace {

constexpr int kMaxColumns = 30;
constexpr int kMinRows = 3;
constexpr int kMaxRows = 90;
constexpr int kMaxCodewords = 928;
// Check codewords kept back from correction, so that a misread symbol is
// found out rather than corrected into another content.
constexpr int kReservedCheckCodewords = 2;

// Where the symbol lies in the picture: the picture rows that crossed a
// start or stop pattern, the start pattern's left edge and the stop
// pattern's right edge, and the codeword columns between them.
struct Frame {
    int top = 0;
    int bottom = 0;  // inside
    double left = 0;
    double right = 0;
    int columns = 0;
    double pitch = 0;  // pixels a module
};

double median(std::vector<int>& values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Where one picture row crosses both patterns, start before stop.
struct Crossing {
    PatternSpan start, stop;
};
std::optional<Crossing> crossing(const GreyPicture& picture, int y) {
    const std::vector<int> edges = rowEdges(picture, y);
    const std::optional<PatternSpan> start = findStart(edges);
    if (!start) return std::nullopt;
    const std::optional<PatternSpan> stop = findStop(edges, picture.width);
    if (!stop || stop->left <= start->right) return std::nullopt;
    return Crossing{*start, *stop};
}

// The frame from the rows crossing both patterns (every `step`th row, then
// row by row beyond the first and last found): their median edges, and the
// codeword columns fitting the width at the start pattern's module.
std::optional<Frame> findFrame(const GreyPicture& picture, int step) {
    std::vector<int> lefts, rights, startWidths, rows;
    for (int y = step / 2; y < picture.height; y += step) {
        const std::optional<Crossing> found = crossing(picture, y);
        if (!found) continue;
        lefts.push_back(found->start.left);
        rights.push_back(found->stop.right);
        startWidths.push_back(found->start.right - found->start.left);
        rows.push_back(y);
    }
    if (rows.size() < 3) return std::nullopt;
    Frame frame;
    frame.top = rows.front();
    frame.bottom = rows.back();
    while (frame.top > 0 && crossing(picture, frame.top - 1)) --frame.top;
    while (frame.bottom + 1 < picture.height && crossing(picture, frame.bottom + 1)) ++frame.bottom;
    frame.left = median(lefts);
    frame.right = median(rights);
    const double module = median(startWidths) / 17;
    const double modules = (frame.right - frame.left) / module;
    frame.columns = int(std::lround((modules - 69) / 17));
    if (frame.columns < 1 || frame.columns > kMaxColumns) return std::nullopt;
    frame.pitch = (frame.right - frame.left) / (17 * frame.columns + 69);
    if (std::abs(frame.pitch - module) > 0.1 * module) return std::nullopt;
    return frame;
}

// One picture row's reading: the symbol row its row indicators name (-1
// when they name none or disagree) and each codeword column's codeword,
// row indicators first and last.
struct LineRead {
    int y = 0;
    int row = -1;
    std::vector<Pdf417Codeword> codewords;
};

// The symbol row a row indicator names: three rows to each 30 of its value,
// its cluster the row within them.
int rowOfIndicator(const Pdf417Codeword& indicator) {
    return indicator.value < 0 ? -1 : 3 * (indicator.value / 30) + indicator.cluster;
}

// Where in each module it is sampled, in modules from its middle, tried in
// turn until the codewords correct: a symbol stretched by rounding pixel
// positions down (as the label's painter does) shows each module up to a
// pixel late, which at a pixel and a half a module is most of a module.
constexpr double kPhases[] = {0.3, 0.0, 0.15, 0.45, -0.2};

LineRead readLine(const GreyPicture& picture, const Frame& frame, int y, double phase) {
    LineRead line{y, -1, {}};
    std::vector<int> edges;  // found when first needed
    // Each codeword sampled where the frame puts its modules, else read by
    // its bars and spaces from the nearest edge (a symbol drawn unevenly).
    for (int column = 0; column < frame.columns + 2; ++column) {
        const double x = frame.left + 17 * (column + 1) * frame.pitch;
        Pdf417Codeword read = sampleCodeword(picture, y, x + phase * frame.pitch, frame.pitch);
        if (read.value < 0) {
            if (edges.empty()) edges = rowEdges(picture, y);
            read = readCodeword(edges, x, frame.pitch);
        }
        line.codewords.push_back(read);
    }
    const int left = rowOfIndicator(line.codewords.front());
    const int right = rowOfIndicator(line.codewords.back());
    if (left >= 0 && right >= 0 && left != right) return line;
    line.row = std::max(left, right);
    return line;
}

// What the row indicators say of the symbol, by the votes of every read.
struct Layout {
    int rows = 0;
    int columns = 0;
    int level = 0;  // error correction level, 2^(level + 1) check codewords
};

// The most voted value of each part (rows / 3, columns - 1, level * 3 + rows % 3).
std::optional<Layout> layoutOf(const std::vector<LineRead>& lines) {
    std::map<int, int> rowsHigh, columns, levelAndRowsLow;
    for (const LineRead& line : lines) {
        if (line.row < 0) continue;
        const Pdf417Codeword& left = line.codewords.front();
        const Pdf417Codeword& right = line.codewords.back();
        // Which part each indicator holds, by cluster: left then right.
        std::map<int, int>* const parts[3][2] = {
            {&rowsHigh, &columns}, {&levelAndRowsLow, &rowsHigh}, {&columns, &levelAndRowsLow}};
        if (left.value >= 0) ++(*parts[left.cluster][0])[left.value % 30];
        if (right.value >= 0) ++(*parts[right.cluster][1])[right.value % 30];
    }
    const auto mostVoted = [](const std::map<int, int>& votes) {
        return std::max_element(votes.begin(), votes.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    };
    if (rowsHigh.empty() || columns.empty() || levelAndRowsLow.empty()) return std::nullopt;
    const int low = mostVoted(levelAndRowsLow);
    Layout layout{3 * mostVoted(rowsHigh) + low % 3 + 1, mostVoted(columns) + 1, low / 3};
    if (layout.rows < kMinRows || layout.rows > kMaxRows || layout.level > 8) return std::nullopt;
    if (layout.rows * layout.columns > kMaxCodewords) return std::nullopt;
    return layout;
}

// Each codeword of the symbol as most picture rows read it in its row's
// cluster, -1 where none did. A picture row whose row indicators name a row
// far from where it lies is not counted.
std::vector<int> votedCodewords(const std::vector<LineRead>& lines, const Frame& frame, const Layout& layout) {
    std::vector<std::map<int, int>> votes(std::size_t(layout.rows * layout.columns));
    const double rowHeight = double(frame.bottom - frame.top + 1) / layout.rows;
    for (const LineRead& line : lines) {
        if (line.row < 0 || line.row >= layout.rows) continue;
        if (std::abs((line.y - frame.top + 0.5) / rowHeight - (line.row + 0.5)) > 1.5) continue;
        for (int column = 0; column < layout.columns; ++column) {
            const Pdf417Codeword& read = line.codewords[std::size_t(column + 1)];
            if (read.value >= 0 && read.cluster == line.row % 3)
                ++votes[std::size_t(line.row * layout.columns + column)][read.value];
        }
    }
    std::vector<int> codewords;
    for (const std::map<int, int>& counted : votes) {
        int best = -1, bestCount = 0;
        for (const auto& [value, count] : counted)
            if (count > bestCount) best = value, bestCount = count;
        codewords.push_back(best);
    }
    return codewords;
}

// The data the corrected codewords hold, after the symbol length descriptor.
std::optional<std::string> symbolBytes(std::vector<int> codewords, int level) {
    const int checkCount = 2 << level;
    std::vector<int> erasures;
    for (std::size_t i = 0; i < codewords.size(); ++i)
        if (codewords[i] < 0) erasures.push_back(int(i));
    if (correctPdf417Codewords(codewords, checkCount, erasures, kReservedCheckCodewords) < 0) return std::nullopt;
    const int length = codewords[0];
    if (length < 1 || length > int(codewords.size()) - checkCount) return std::nullopt;
    return pdf417Bytes(std::vector<int>(codewords.begin() + 1, codewords.begin() + length));
}

// The symbol's bytes read with modules sampled at one phase.
std::optional<std::string> readAtPhase(const GreyPicture& picture, const Frame& frame, int step, double phase) {
    std::vector<LineRead> lines;
    for (int y = frame.top + step / 2; y <= frame.bottom; y += step) lines.push_back(readLine(picture, frame, y, phase));
    const std::optional<Layout> layout = layoutOf(lines);
    if (!layout || layout->columns != frame.columns) return std::nullopt;
    return symbolBytes(votedCodewords(lines, frame, *layout), layout->level);
}

// Picture rows a symbol row has at the least: three modules high, from
// two pixels a module (the reader picture's least).
constexpr int kCoarseStep = 4;

std::optional<FoundSymbol> readUpright(const GreyPicture& picture) {
    std::optional<Frame> frame = findFrame(picture, kCoarseStep);
    if (!frame) frame = findFrame(picture, 1);  // a symbol of rows fewer pixels high
    if (!frame) return std::nullopt;
    // A row every module and a half reads each symbol row (three modules
    // high) twice and more; every row, where that leaves a row unread (a
    // squeezed symbol).
    const int coarse = std::max(1, int(1.5 * frame->pitch));
    for (const int step : {coarse, 1}) {
        for (const double phase : kPhases) {
            std::optional<std::string> bytes = readAtPhase(picture, *frame, step, phase);
            if (!bytes) continue;
            const QRect box(QPoint(int(std::lround(frame->left)), frame->top),
                            QPoint(int(std::lround(frame->right)) - 1, frame->bottom));
            return FoundSymbol{std::move(*bytes), box};
        }
        if (coarse == 1) break;
    }
    return std::nullopt;
}

// The picture turned clockwise by a quarter `turns` times.
GreyPicture turned(const GreyPicture& picture, int turns) {
    GreyPicture out;
    const bool across = turns % 2 == 1;
    out.width = across ? picture.height : picture.width;
    out.height = across ? picture.width : picture.height;
    out.pixels.resize(picture.pixels.size());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            if (turns == 1) sx = y, sy = picture.height - 1 - x;
            if (turns == 2) sx = picture.width - 1 - x, sy = picture.height - 1 - y;
            if (turns == 3) sx = picture.width - 1 - y, sy = x;
            out.pixels[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = picture.at(sx, sy);
        }
    return out;
}

// A box of the turned picture in the picture's own pixels.
QRect untilted(const QRect& box, const GreyPicture& picture, int turns) {
    const auto back = [&](int x, int y) {
        if (turns == 1) return QPoint(y, picture.height - 1 - x);
        if (turns == 2) return QPoint(picture.width - 1 - x, picture.height - 1 - y);
        if (turns == 3) return QPoint(picture.width - 1 - y, x);
        return QPoint(x, y);
    };
    return QRect(back(box.left(), box.top()), back(box.right(), box.bottom())).normalized();
}

}  // namespace

std::optional<FoundSymbol> decodePdf417(const GreyPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    if (std::optional<FoundSymbol> symbol = readUpright(picture)) return symbol;
    for (int turns = 1; turns < 4; ++turns)
        if (std::optional<FoundSymbol> symbol = readUpright(turned(picture, turns))) {
            symbol->box = untilted(symbol->box, picture, turns);
            return symbol;
        }
    return std::nullopt;
}

}  // namespace tervona::verify
