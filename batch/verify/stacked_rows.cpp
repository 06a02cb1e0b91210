/*
 * Scans every pixel row of a picture into light and dark runs, hands each stretch of runs that
 * starts dark to a row decoder, and keeps for each symbol row the values a strict majority of the
 * decoding lines agree on, with the pixels those lines span. stackedBox then checks that the
 * tallied rows are complete, ordered top to bottom and aligned, and boxes them. readAnyTurn
 * retries a reader on quarter turns of the picture and maps the box it finds back through each
 * turn.
 */
#include "batch/verify/stacked_rows.h"

#include <algorithm>

namespace tervona::verify {
namespace {

// The runs of one pixel row: widths and left edges, the first run light.
struct LineRuns {
    std::vector<int> widths;
    std::vector<int> starts;
};

// A line that starts dark gives a first light run of width 0, so the runs at odd indexes are
// always the dark ones.
void runsAlong(const GreyPicture& picture, int y, LineRuns& runs) {
    runs.widths.clear();
    runs.starts.clear();
    const std::uint8_t* line = picture.pixels.data() + std::size_t(y) * std::size_t(picture.width);
    bool dark = false;
    int start = 0;
    for (int x = 0; x < picture.width; ++x) {
        const bool here = line[x] < 128;
        if (here == dark) continue;
        runs.widths.push_back(x - start);
        runs.starts.push_back(start);
        start = x;
        dark = here;
    }
    runs.widths.push_back(picture.width - start);
    runs.starts.push_back(start);
}

// The readings of one row, each set of values with the lines that read it.
using RowReadings = std::map<std::vector<int>, RowTally>;

void addReading(RowReadings& readings, const RowRead& read, int y) {
    // The first line to read a set of values opens its tally; later lines widen its extent.
    auto [it, fresh] = readings.try_emplace(read.values);
    RowTally& tally = it->second;
    if (fresh) tally = {read.values, 0, read.left, read.right, y, y + 1};
    ++tally.lines;
    tally.left = std::min(tally.left, read.left);
    tally.right = std::max(tally.right, read.right);
    tally.top = std::min(tally.top, y);
    tally.bottom = std::max(tally.bottom, y + 1);
}

// The values more lines read than all others together.
std::optional<RowTally> winner(const RowReadings& readings) {
    int all = 0;
    const RowTally* best = nullptr;
    for (const auto& [values, tally] : readings) {
        all += tally.lines;
        if (!best || tally.lines > best->lines) best = &tally;
    }
    // Ties and pluralities fail: 3 lines of 5 win, 2 of 4 do not.
    if (!best || 2 * best->lines <= all) return std::nullopt;
    return *best;
}

// A box in a picture turned clockwise, in the picture before the turn, whose
// height is `heightBefore`.
QRect boxBeforeTurn(const QRect& box, int heightBefore) {
    // Undoes one clockwise turn, which sends (x, y) to (heightBefore - 1 - y, x): with
    // heightBefore 10, a box at left 2, top 1, 3 wide and 4 high comes back at left 1, top 5, 4
    // wide and 3 high.
    return QRect(box.top(), heightBefore - box.left() - box.width(), box.height(), box.width());
}

}  // namespace

std::optional<std::vector<int>> elementModules(const int* widths, int count, int modules, int widest) {
    int total = 0;
    for (int i = 0; i < count; ++i) total += widths[i];
    if (total <= 0) return std::nullopt;
    // Each edge to the nearest module boundary: an edge a pixel off moves
    // one boundary, not the widths of all the elements after it.
    std::vector<int> result;
    std::int64_t edge = 0;
    int boundary = 0;
    for (int i = 0; i < count; ++i) {
        edge += widths[i];
        // Rounds edge x modules / total to the nearest boundary: widths 4, 2, 6 over 6 modules
        // give boundaries 2, 3, 6 and so widths 2, 1, 3.
        const int next = int((2 * edge * modules + total) / (2 * std::int64_t(total)));
        if (next - boundary < 1 || next - boundary > widest) return std::nullopt;
        result.push_back(next - boundary);
        boundary = next;
    }
    return result;
}

std::uint64_t patternKey(const int* modules, int count) {
    std::uint64_t key = 0;
    for (int i = 0; i < count; ++i) key = key * 10 + std::uint64_t(modules[i]);
    return key;
}

std::map<int, RowTally> readRows(const GreyPicture& picture, int elements, const RowDecoder& decoder) {
    std::map<int, RowReadings> readings;
    LineRuns runs;
    for (int y = 0; y < picture.height; ++y) {
        runsAlong(picture, y, runs);
        const int count = int(runs.widths.size());
        // Stepping by two keeps i on dark runs; after a read, i moves past the row's elements to
        // the next dark run.
        for (int i = 1; i + elements <= count; i += 2) {
            const std::optional<RowRead> read = decoder(runs.widths.data() + i, runs.starts[std::size_t(i)]);
            if (!read) continue;
            addReading(readings[read->row], *read, y);
            i += elements - 1;
        }
    }
    std::map<int, RowTally> rows;
    for (const auto& [row, forRow] : readings) {
        const std::optional<RowTally> best = winner(forRow);
        // One row without a majority leaves the whole picture unread, not just that row.
        if (!best) return {};
        rows.emplace(row, *best);
    }
    return rows;
}

std::optional<QRect> stackedBox(const std::map<int, RowTally>& rows, int count, int slack) {
    // Every row from 0 to count - 1 must be there and nothing else, so a size equal to count with
    // first key 0 and last key count - 1 is enough.
    if (count < 1 || int(rows.size()) != count || rows.begin()->first != 0 || rows.rbegin()->first != count - 1)
        return std::nullopt;
    const RowTally& first = rows.begin()->second;
    int left = first.left, right = first.right;
    for (int r = 1; r < count; ++r) {
        const RowTally& above = rows.at(r - 1);
        const RowTally& row = rows.at(r);
        // A row may start on the line where the row above ends, never earlier; overlap means lines
        // swapped rows.
        if (row.top < above.bottom) return std::nullopt;
        if (std::abs(row.left - first.left) > slack || std::abs(row.right - first.right) > slack) return std::nullopt;
        left = std::min(left, row.left);
        right = std::max(right, row.right);
    }
    return QRect(left, first.top, right - left, rows.at(count - 1).bottom - first.top);
}

GreyPicture turnedClockwise(const GreyPicture& picture) {
    GreyPicture turned{picture.height, picture.width, std::vector<std::uint8_t>(picture.pixels.size())};
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x)
            turned.pixels[std::size_t(y) * std::size_t(turned.width) + std::size_t(x)] =
                picture.at(y, picture.height - 1 - x);
    return turned;
}

std::optional<FoundSymbol> readAnyTurn(const GreyPicture& picture,
                                       const std::function<std::optional<FoundSymbol>(const GreyPicture&)>& upright) {
    std::vector<GreyPicture> turns;
    // At most three turned copies are kept, and turns[back - 2] is the picture a given step
    // turned.
    turns.reserve(3);
    for (int turn = 0; turn < 4; ++turn) {
        const GreyPicture& here = turn == 0 ? picture : turns.emplace_back(turnedClockwise(turn == 1 ? picture : turns.back()));
        std::optional<FoundSymbol> found = upright(here);
        if (!found) continue;
        // Each step back undoes one turn, using the height of the picture that step turned.
        for (int back = turn; back > 0; --back) {
            const GreyPicture& before = back == 1 ? picture : turns[std::size_t(back - 2)];
            found->box = boxBeforeTurn(found->box, before.height);
        }
        return found;
    }
    return std::nullopt;
}

}  // namespace tervona::verify
