/*
 * Reads PDF417 rows from a grey picture thresholded at 128. Each row becomes a list of
 * colour-change positions, and start and stop patterns are found in that list by their module
 * proportions together with light on their outer side. Codewords are read either by sampling
 * module middles at a known pitch or by measuring the eight elements that follow a dark edge. Both
 * ways build 17 module bits and hand them to pdf417Codeword.
 */
#include "batch/verify/pdf417_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tervona::verify {
namespace {

// Module widths of alternating bar and space, bar first; the start totals 17 modules and the stop
// 18.
constexpr std::array<int, 8> kStartModules = {8, 1, 1, 1, 1, 1, 1, 3};
constexpr std::array<int, 9> kStopModules = {7, 1, 1, 3, 1, 1, 1, 2, 1};
// The widest element of any codeword.
constexpr int kWidestElement = 6;

// Runs from edge i on match the pattern's module counts: each run within
// half a module of its share of the runs' total.
template <std::size_t N>
bool matches(const std::vector<int>& edges, std::size_t i, const std::array<int, N>& modules, int modulesTotal) {
    // N runs need N + 1 edges from i.
    if (i + N >= edges.size()) return false;
    const double unit = double(edges[i + N] - edges[i]) / modulesTotal;
    // Under three quarters of a pixel per module, widths cannot be told apart.
    if (unit < 0.75) return false;
    for (std::size_t k = 0; k < N; ++k) {
        const double run = edges[i + k + 1] - edges[i + k];
        // The tolerance is half a module plus half a pixel. For example, at 2 pixels a module the
        // start's 8-module bar may be 15 to 17 pixels.
        if (std::abs(run - modules[k] * unit) > 0.5 * unit + 0.5) return false;
    }
    return true;
}

// Element widths in modules from run widths: each run's share of 17,
// rounded, then nudged where the rounding left the sum off 17.
std::optional<std::array<int, 8>> elementModules(const std::array<int, 8>& runs) {
    const int total = std::accumulate(runs.begin(), runs.end(), 0);
    std::array<double, 8> exact{};
    std::array<int, 8> modules{};
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        exact[i] = 17.0 * runs[i] / total;
        // Each element of a codeword is one to six modules wide.
        modules[i] = std::clamp(int(std::lround(exact[i])), 1, kWidestElement);
        sum += modules[i];
    }
    while (sum != 17) {
        const int step = sum < 17 ? 1 : -1;
        std::size_t best = 8;
        double bestError = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            const int next = modules[i] + step;
            if (next < 1 || next > kWidestElement) continue;
            // The element whose rounding went furthest against the step is the one moved. For
            // example, runs 3,3,3,3,3,3,3,6 give shares of 1.89 and 3.78, which round to 2s and a
            // 4 summing to 18; the 4, off by 0.22, becomes 3.
            const double error = (exact[i] - modules[i]) * step;
            if (best == 8 || error > bestError) best = i, bestError = error;
        }
        // Either no element can move, or the best move would undo a rounding that was already
        // close, which is too ambiguous to read.
        if (best == 8 || bestError < 0.05) return std::nullopt;
        modules[best] += step;
        sum += step;
    }
    return modules;
}

}  // namespace

std::vector<int> rowEdges(const GreyPicture& picture, int y) {
    std::vector<int> edges;
    bool dark = false;
    const std::uint8_t* row = &picture.pixels[std::size_t(y) * std::size_t(picture.width)];
    for (int x = 0; x < picture.width; ++x) {
        // Dark is below 128, and the row starts as light, so edges[0] is the first dark pixel.
        if ((row[x] < 128) == dark) continue;
        dark = !dark;
        edges.push_back(x);
    }
    // Closing a row that ends dark keeps the count even, so even indices always open a bar.
    if (dark) edges.push_back(picture.width);
    return edges;
}

std::optional<PatternSpan> findStart(const std::vector<int>& edges) {
    // Only even indices are tried, since bars begin there.
    for (std::size_t i = 0; i < edges.size(); i += 2) {
        if (!matches(edges, i, kStartModules, 17)) continue;
        const double unit = double(edges[i + 8] - edges[i]) / 17;
        // The light before the pattern must be at least a module wide; at i = 0 it runs from the
        // picture's left edge.
        const int lightBefore = i == 0 ? edges[0] : edges[i] - edges[i - 1];
        if (lightBefore >= unit) return PatternSpan{edges[i], edges[i + 8]};
    }
    return std::nullopt;
}

std::optional<PatternSpan> findStop(const std::vector<int>& edges, int width) {
    // The scan runs leftwards from the rightmost even index that still has the stop's ten edges
    // from it.
    for (std::size_t i = edges.size() >= 10 ? (edges.size() - 10) & ~std::size_t(1) : 0;; i -= 2) {
        if (matches(edges, i, kStopModules, 18)) {
            const double unit = double(edges[i + 9] - edges[i]) / 18;
            // The stop ends in a bar, so edges[i + 9] opens the light after it, which runs to the
            // next bar or to the row's end.
            const int lightAfter = (i + 10 < edges.size() ? edges[i + 10] : width) - edges[i + 9];
            if (lightAfter >= unit) return PatternSpan{edges[i], edges[i + 9]};
        }
        if (i < 2) return std::nullopt;
    }
}

Pdf417Codeword sampleCodeword(const GreyPicture& picture, int y, double x, double pitch) {
    std::uint32_t bits = 0;
    for (int m = 0; m < 17; ++m) {
        // Module m is read at the pixel under its middle. For example, x = 10 with pitch 2 reads
        // pixels 11, 13, ..., 43.
        const int at = int(std::floor(x + (m + 0.5) * pitch));
        if (at < 0 || at >= picture.width) return {};
        bits = bits << 1 | std::uint32_t(picture.at(at, y) < 128);
    }
    return pdf417Codeword(bits);
}

Pdf417Codeword readCodeword(const std::vector<int>& edges, double x, double pitch) {
    // Dark edges are the even ones: the first at or after x - 2 pitches.
    const auto from = std::lower_bound(edges.begin(), edges.end(), int(std::floor(x - 2 * pitch)));
    std::size_t best = edges.size();
    double bestDistance = 2 * pitch;
    // The index is rounded down to even so the search starts at a dark edge; a tie in distance
    // goes to the later edge.
    for (std::size_t i = std::size_t(from - edges.begin()) & ~std::size_t(1); i < edges.size(); i += 2) {
        const double distance = std::abs(edges[i] - x);
        if (edges[i] > x + 2 * pitch) break;
        if (distance <= bestDistance) best = i, bestDistance = distance;
    }
    if (best + 8 >= edges.size()) return {};
    std::array<int, 8> runs{};
    for (std::size_t k = 0; k < 8; ++k) runs[k] = edges[best + k + 1] - edges[best + k];
    const double total = edges[best + 8] - edges[best];
    // The eight elements must span 17 modules to within two modules and a pixel.
    if (std::abs(total - 17 * pitch) > 2 * pitch + 1) return {};
    const std::optional<std::array<int, 8>> modules = elementModules(runs);
    if (!modules) return {};
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 8; ++k)
        for (int m = 0; m < (*modules)[k]; ++m) bits = bits << 1 | std::uint32_t(k % 2 == 0);
    return pdf417Codeword(bits);
}

}  // namespace tervona::verify
