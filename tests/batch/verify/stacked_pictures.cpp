/*
 * Builds the pictures the stacked-symbol reader tests read. zintGrid turns libzint's raster into a
 * module grid at one element per module, and rowsBox finds the rows inside the bars that surround
 * them. drawGrid and printedDots render that grid as a grey picture, at whole or fractional pixels
 * per module, inside a white frame of kQuietModules on every side. pictureBox and turnedBox give
 * the pixel box a reader should report for a module box, upright or after quarter turns. Because
 * every function offsets by the same kQuietModules, the drawn pictures and the expected boxes stay
 * aligned.
 */
#include "tests/batch/verify/stacked_pictures.h"

#include <zint.h>

#include <algorithm>
#include <cmath>

#include "encode/zint_symbol.h"

namespace tervona::verify::testing {
namespace {

// Width of the white frame, in modules, on each side; pictureBox adds the same offset, so the two
// must agree.
constexpr int kQuietModules = 2;

// Every pixel starts white (255), and drawing only ever sets dark pixels to 0.
GreyPicture whitePicture(int width, int height) {
    return GreyPicture{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), 255)};
}

// Coordinates outside the grid, such as those in the quiet frame, count as light, so callers need
// no clipping.
bool darkModule(const ModuleGrid& grid, int x, int y) {
    return x >= 0 && y >= 0 && x < grid.width && y < grid.height && grid.at(x, y);
}

// How much of [from, to) lies in [cell, cell + 1).
double overlap(double from, double to, int cell) {
    // Example: from 2.3, to 3.6, cell 3 gives min(3.6, 4) - max(2.3, 3) = 0.6; a cell the span
    // misses gives a negative value, which the max turns into 0.
    return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, double(cell)));
}

}  // namespace

ModuleGrid zintGrid(int symbology, const std::string& bytes) {
    encode::ZintSymbol symbol = encode::createZintSymbol();
    symbol->scale = 0.5f;  // one pixel a module
    const encode::ModuleBitmap raster = encode::encodeWithZint(*symbol, symbology, bytes);
    // The grid starts all light, and each dark raster pixel is flipped exactly once, so flip here
    // only ever sets a module to dark.
    ModuleGrid grid{raster.width(), raster.height(), std::vector<bool>(std::size_t(raster.width()) * std::size_t(raster.height()))};
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (raster.isDark(x, y)) grid.flip(x, y);
    return grid;
}

QRect rowsBox(const ModuleGrid& grid) {
    // The middle line of the first row (below the bar on top) gives the
    // rows' left and right; lines dark from one to the other are bars.
    int middle = 0;
    while (middle < grid.height && grid.at(0, middle)) ++middle;
    // left skips light modules from the start of the middle line and right from its end, so [left,
    // right) runs from its first dark module to its last.
    int left = 0, right = grid.width;
    while (left < grid.width && !grid.at(left, middle)) ++left;
    while (right > left && !grid.at(right - 1, middle)) --right;
    const auto bar = [&](int y) {
        for (int x = left; x < right; ++x)
            if (!grid.at(x, y)) return false;
        return true;
    };
    // top and bottom skip lines that are dark all the way across; if every line were dark, top
    // would reach the height and the box would be empty.
    int top = 0, bottom = grid.height;
    while (top < grid.height && bar(top)) ++top;
    while (bottom > top && bar(bottom - 1)) --bottom;
    return QRect(left, top, right - left, bottom - top);
}

GreyPicture drawGrid(const ModuleGrid& grid, double pixelsAcross, double pixelsDown) {
    // Rounded up so a fractional scale still fits the whole frame: 20 modules at 2.6 gives (20 +
    // 4) * 2.6 = 62.4, so 63 pixels.
    GreyPicture picture = whitePicture(int(std::ceil((grid.width + 2 * kQuietModules) * pixelsAcross)),
                                       int(std::ceil((grid.height + 2 * kQuietModules) * pixelsDown)));
    for (int y = 0; y < picture.height; ++y) {
        // Samples at the pixel's centre: at 1.5 pixels a module, y = 4 gives floor(4.5 / 1.5) = 3,
        // minus the frame of 2, so grid row 1.
        const int row = int(std::floor((y + 0.5) / pixelsDown)) - kQuietModules;
        for (int x = 0; x < picture.width; ++x) {
            const int column = int(std::floor((x + 0.5) / pixelsAcross)) - kQuietModules;
            if (darkModule(grid, column, row)) picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
        }
    }
    return picture;
}

GreyPicture printedDots(const ModuleGrid& grid, double dotsAcross, double dotsDown) {
    GreyPicture picture = whitePicture(int(std::ceil((grid.width + 2 * kQuietModules) * dotsAcross)),
                                       int(std::ceil((grid.height + 2 * kQuietModules) * dotsDown)));
    for (int y = 0; y < picture.height; ++y) {
        const double top = y / dotsDown - kQuietModules, bottom = (y + 1) / dotsDown - kQuietModules;
        for (int x = 0; x < picture.width; ++x) {
            const double left = x / dotsAcross - kQuietModules, right = (x + 1) / dotsAcross - kQuietModules;
            double covered = 0;
            // Visits every module the dot's rectangle touches and adds up their dark area, in
            // square modules.
            for (int row = int(std::floor(top)); row < bottom; ++row)
                for (int column = int(std::floor(left)); column < right; ++column)
                    if (darkModule(grid, column, row)) covered += overlap(left, right, column) * overlap(top, bottom, row);
            // Dark when at least half is covered: at 2.4 dots a module a dot has area (1/2.4)^2 ≈
            // 0.174, so it needs 0.087 of dark modules.
            if (2 * covered >= (right - left) * (bottom - top))
                picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
        }
    }
    return picture;
}

QRect pictureBox(const QRect& modules, double pixelsAcross, double pixelsDown) {
    // Gives the first pixel whose centre lies at or past the module edge, which matches drawGrid's
    // centre sampling: module 0 at 3 pixels gives ceil(6 - 0.5) = 6.
    const auto edge = [](int module, double pixels) { return int(std::ceil((module + kQuietModules) * pixels - 0.5)); };
    const int left = edge(modules.left(), pixelsAcross), right = edge(modules.left() + modules.width(), pixelsAcross);
    const int top = edge(modules.top(), pixelsDown), bottom = edge(modules.top() + modules.height(), pixelsDown);
    return QRect(left, top, right - left, bottom - top);
}

QRect turnedBox(QRect box, int width, int height, int turns) {
    for (int t = 0; t < turns; ++t) {
        // A clockwise turn sends the box's bottom edge to the left: with height 10, top 2 and box
        // height 3, the new left is 5. The swap that follows tracks the turned picture's size.
        box = QRect(height - box.top() - box.height(), box.left(), box.height(), box.width());
        std::swap(width, height);
    }
    return box;
}

}  // namespace tervona::verify::testing
