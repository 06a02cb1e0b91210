#include "batch/verify/qr_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tervona::verify {
namespace {

constexpr std::size_t kMaxPatterns = 64;

// Five runs in the proportions 1:1:3:1:1, each one-module run within half
// a module of its size and the middle run within one and a half.
bool finderProportions(const std::array<int, 5>& runs) {
    int total = 0;
    for (const int run : runs) {
        if (run == 0) return false;
        total += run;
    }
    if (total < 7) return false;
    // In sevenths of a pixel: a module is `total` sevenths.
    const auto near = [total](int run, int modules) { return std::abs(7 * run - modules * total) * 2 <= total * modules; };
    return near(runs[0], 1) && near(runs[1], 1) && near(runs[2], 3) && near(runs[3], 1) && near(runs[4], 1);
}

bool dark(const GreyPicture& picture, int x, int y) { return picture.at(x, y) < 128; }

// The five runs through the dark pixel (x, y) along a line (down a column
// when `down`, else along a row), and where the pattern starts and ends on
// that line; false when the line shows no pattern no longer than `limit`.
bool linePattern(const GreyPicture& picture, int x, int y, bool down, int limit, double& start, double& end) {
    const int length = down ? picture.height : picture.width;
    const int at = down ? y : x;
    const auto darkAt = [&](int i) { return down ? dark(picture, x, i) : dark(picture, i, y); };
    std::array<int, 5> runs{};
    int back = at;
    while (back >= 0 && darkAt(back) && runs[2] < limit) ++runs[2], --back;
    while (back >= 0 && !darkAt(back) && runs[1] < limit) ++runs[1], --back;
    while (back >= 0 && darkAt(back) && runs[0] < limit) ++runs[0], --back;
    if (back < 0 || darkAt(back)) return false;
    int forth = at + 1;
    while (forth < length && darkAt(forth) && runs[2] < limit) ++runs[2], ++forth;
    while (forth < length && !darkAt(forth) && runs[3] < limit) ++runs[3], ++forth;
    while (forth < length && darkAt(forth) && runs[4] < limit) ++runs[4], ++forth;
    if (forth >= length || darkAt(forth)) return false;
    if (!finderProportions(runs)) return false;
    start = back + 1;
    end = forth;
    return true;
}

// A pattern is square: its height and width agree to a fifth (and a pixel
// or two of rounding).
bool square(double width, double height) { return std::abs(width - height) <= std::max(2.0, 0.2 * width); }

// Adds a crossing to the pattern it belongs to (centre within a module, size
// alike), or as a new pattern.
void addCrossing(std::vector<FinderPattern>& patterns, const FinderPattern& crossing) {
    const double module = crossing.moduleSize();
    for (FinderPattern& known : patterns) {
        const double knownModule = known.moduleSize();
        if (std::abs(known.centreX() - crossing.centreX()) > std::max(module, knownModule) ||
            std::abs(known.centreY() - crossing.centreY()) > std::max(module, knownModule) ||
            module > 1.5 * knownModule || knownModule > 1.5 * module)
            continue;
        const double n = known.hits;
        known.left = (known.left * n + crossing.left) / (n + 1);
        known.right = (known.right * n + crossing.right) / (n + 1);
        known.top = (known.top * n + crossing.top) / (n + 1);
        known.bottom = (known.bottom * n + crossing.bottom) / (n + 1);
        ++known.hits;
        return;
    }
    if (patterns.size() == kMaxPatterns) {
        // A full list gives up the least crossed of the patterns the scan
        // has left behind, most likely a chance arrangement of data modules.
        auto least = patterns.end();
        for (auto p = patterns.begin(); p != patterns.end(); ++p)
            if (p->bottom < crossing.top && (least == patterns.end() || p->hits < least->hits)) least = p;
        if (least != patterns.end()) patterns.erase(least);
    }
    if (patterns.size() < kMaxPatterns) patterns.push_back(crossing);
}

}  // namespace

std::vector<FinderPattern> findFinderPatterns(const GreyPicture& picture, int rowStep) {
    std::vector<FinderPattern> patterns;
    if (picture.width < 7 || picture.height < 7 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return patterns;
    // Where each run of the row starts; runs alternate, the first light.
    std::vector<int> starts(std::size_t(picture.width) + 2);
    for (int y = rowStep / 2; y < picture.height; y += rowStep) {
        const std::uint8_t* row = &picture.pixels[std::size_t(y) * std::size_t(picture.width)];
        std::size_t count = 0;
        starts[count++] = 0;  // a light run, perhaps empty
        std::uint8_t light = 0x80;  // the top bit of the run's pixels
        for (int x = 0; x < picture.width; ++x) {
            if ((row[x] & 0x80) != light) {
                light ^= 0x80;
                starts[count++] = x;
            }
        }
        starts[count] = picture.width;  // the end of the last run
        // Dark runs are the odd ones; a pattern needs light on both sides.
        for (std::size_t first = 1; first + 5 < count; first += 2) {
            std::array<int, 5> runs{};
            for (std::size_t i = 0; i < 5; ++i) runs[i] = starts[first + i + 1] - starts[first + i];
            if (!finderProportions(runs)) continue;
            const int left = starts[first];
            const int right = starts[first + 5];
            if (left == 0) continue;  // dark from the picture's edge
            const int middle = (starts[first + 2] + starts[first + 3]) / 2;
            FinderPattern crossing{double(left), double(right), 0, 0, 1};
            const int limit = 2 * (right - left);
            if (!linePattern(picture, middle, y, true, limit, crossing.top, crossing.bottom)) continue;
            if (!square(right - left, crossing.bottom - crossing.top)) continue;
            // Across again through the middle found down: a chance pattern
            // of data modules seldom holds up both ways from its centre.
            double acrossLeft = 0, acrossRight = 0;
            if (!linePattern(picture, middle, int(crossing.centreY()), false, limit, acrossLeft, acrossRight)) continue;
            if (std::abs(acrossLeft - left) > crossing.moduleSize() || std::abs(acrossRight - right) > crossing.moduleSize())
                continue;
            addCrossing(patterns, crossing);
        }
    }
    std::stable_sort(patterns.begin(), patterns.end(),
                     [](const FinderPattern& a, const FinderPattern& b) { return a.hits > b.hits; });
    return patterns;
}

}  // namespace tervona::verify
