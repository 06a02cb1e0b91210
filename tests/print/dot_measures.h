#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

#include "encode/module_bitmap.h"

namespace tervona::print::testing {

// Measures of a page of printer dots (0 black, 255 white, or any colours:
// dark is below half brightness).

bool dark(const QImage& page, int x, int y);

// The smallest rectangle holding every dark dot of `area`.
QRect darkBounds(const QImage& page, const QRect& area);

// The lengths of the runs of one colour along a line of dots.
std::vector<int> runs(const QImage& page, QPoint from, QPoint step, int count);

// Module widths along a timing pattern (row 6 `across`, else column 6 of a
// QR Code of `modules` modules at `symbol`), between the finders: one module a run.
std::vector<int> timingModules(const QImage& page, const QRect& symbol, int modules, bool across);

// Modules whose centre on the page (the symbol's `modules` x `modules` grid
// spread over `symbol`) differs from the grid we encoded.
int modulesDiffering(const QImage& page, const QRect& symbol, const encode::ModuleBitmap& grid);

}  // namespace tervona::print::testing
