#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// What the stacked barcodes (Code 16K, Code 49) share: rows of bars read
// across, one scan line at a time, each row telling its place in the symbol.

// Element widths in pixels to whole modules: each edge to the module
// boundary nearest it, the elements `modules` in all, each from 1 to
// `widest`; nothing when they do not fit. An edge less than half a module
// off still reads as the pattern it was drawn from, whatever the others do;
// measuring a whole row at once places its boundaries by the row's module.
std::optional<std::vector<int>> elementModules(const int* widths, int count, int modules, int widest);

// Module widths as decimal digits, a pattern's key: 3, 2, 1, 1 give 3211.
std::uint64_t patternKey(const int* modules, int count);

// One row as a scan line read it: its place in the symbol, its values and
// its left and right edges in pixels (right outside).
struct RowRead {
    int row = 0;
    std::vector<int> values;
    int left = 0;
    int right = 0;
};

// Reads a row from `count` run widths starting with a dark run at pixel
// `left` of the line, or nothing.
using RowDecoder = std::function<std::optional<RowRead>(const int* widths, int left)>;

// What the scan lines read of one row: the values most of its lines read,
// how many lines read them, and where it lies (pixels, right and bottom
// outside).
struct RowTally {
    std::vector<int> values;
    int lines = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Every pixel row of the picture scanned for rows of `elements` runs (from
// dark to dark); for each place in a symbol, the values most lines read there.
// Lines that read other values for a row count against them: a row read
// differently as often as not gives nothing.
std::map<int, RowTally> readRows(const GreyPicture& picture, int elements, const RowDecoder& decoder);

// The rows 0 to `count` - 1 stacked in order from the top, nothing else read,
// their edges within a module of each other: then the box around them.
std::optional<QRect> stackedBox(const std::map<int, RowTally>& rows, int count, int moduleLimit);

// Reads a picture upright and turned by a quarter, a half and three
// quarters, giving the first symbol found with its box in the picture's own
// pixels.
std::optional<FoundSymbol> readAnyTurn(const GreyPicture& picture,
                                       const std::function<std::optional<FoundSymbol>(const GreyPicture&)>& upright);

// The picture turned a quarter clockwise.
GreyPicture turnedClockwise(const GreyPicture& picture);

}  // namespace tervona::verify
