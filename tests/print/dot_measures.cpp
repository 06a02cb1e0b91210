/*
 * Test measures for a rendered page of printer dots, all built on `dark`, which treats a pixel as
 * dark when its grey value is under 128 and treats points off the page as light. `darkBounds`
 * finds where a symbol landed, and `runs` walks a line and counts same-colour stretches.
 * `timingModules` uses `runs` along the centre of module row or column 6 to get the widths of the
 * timing pattern. `modulesDiffering` samples each module's centre against the encoded grid.
 */
#include "tests/print/dot_measures.h"

namespace tervona::print::testing {

bool dark(const QImage& page, int x, int y) {
    // The bounds check runs first, so `runs` and `darkBounds` may step past the page edge and
    // simply see light.
    return page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 128;
}

QRect darkBounds(const QImage& page, const QRect& area) {
    // Starts null; uniting a null rect with another gives the other, so an area with no dark dot
    // returns a null rect.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (dark(page, x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::vector<int> runs(const QImage& page, QPoint from, QPoint step, int count) {
    std::vector<int> lengths;
    // Seeded opposite to the first dot, so the first step always opens a run: dark, dark, light
    // gives {2, 1}.
    bool previous = !dark(page, from.x(), from.y());
    for (int i = 0; i < count; ++i, from += step) {
        const bool now = dark(page, from.x(), from.y());
        if (now != previous || lengths.empty()) lengths.push_back(0);
        previous = now;
        ++lengths.back();
    }
    return lengths;
}

std::vector<int> timingModules(const QImage& page, const QRect& symbol, int modules, bool across) {
    const double pitch = double(across ? symbol.height() : symbol.width()) / modules;
    // Six and a half pitches reach the centre of module 6: a symbol 210 dots high with 21 modules
    // has pitch 10, so the line is top + 65.
    const int line = int((across ? symbol.top() : symbol.left()) + 6.5 * pitch);
    const QPoint start = across ? QPoint(symbol.left(), line) : QPoint(line, symbol.top());
    std::vector<int> all = runs(page, start, across ? QPoint(1, 0) : QPoint(0, 1),
                                across ? symbol.width() : symbol.height());
    // Runs: the finder's 7 modules, then one module each to the other finder's 7.
    if (all.size() < 3) return {};
    // Drops the two finder runs at either end, leaving the n - 14 one-module runs between them;
    // fewer than three runs means no pattern, so the result is empty.
    return std::vector<int>(all.begin() + 1, all.end() - 1);
}

int modulesDiffering(const QImage& page, const QRect& symbol, const encode::ModuleBitmap& grid) {
    int differing = 0;
    for (int row = 0; row < grid.height(); ++row)
        for (int column = 0; column < grid.width(); ++column) {
            // Integer centre of a module, (2c + 1) / 2w of the width: 210 dots over 21 columns
            // puts column 0 at left + 5.
            const int x = symbol.left() + (2 * column + 1) * symbol.width() / (2 * grid.width());
            const int y = symbol.top() + (2 * row + 1) * symbol.height() / (2 * grid.height());
            if (dark(page, x, y) != grid.isDark(column, row)) ++differing;
        }
    return differing;
}

}  // namespace tervona::print::testing
