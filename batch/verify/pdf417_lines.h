#pragma once

#include <optional>
#include <vector>

#include "batch/verify/pdf417_codewords.h"
#include "batch/verify/reader_picture.h"

namespace tervona::verify {

// The dark and light runs of one picture row, as the x of each change of
// colour: edges[0] is the first dark pixel, edges[1] the first light one
// after it, and so on; a row ending dark ends with its width.
std::vector<int> rowEdges(const GreyPicture& picture, int y);

// Where a row crosses a PDF417 start or stop pattern: its left and right
// edges in pixels (right outside).
struct PatternSpan {
    int left = 0;
    int right = 0;
};

// The first start pattern (8:1:1:1:1:1:1:3 modules, light before it) and the
// last stop pattern (7:1:1:3:1:1:1:2:1, light after it) along a row.
std::optional<PatternSpan> findStart(const std::vector<int>& edges);
std::optional<PatternSpan> findStop(const std::vector<int>& edges, int width);

// The codeword whose 17 modules begin at `x` in picture row y, each module
// as the pixel under its middle: exact for a symbol scaled by whole pixels
// (nearest neighbour), whose module edges lie within half a pixel of where
// the symbol's width puts them, from one pixel a module up.
Pdf417Codeword sampleCodeword(const GreyPicture& picture, int y, double x, double pitch);

// The codeword whose four bars and four spaces begin at the dark edge
// nearest `x` (within `pitch`, the module width, times 2): their widths
// scaled to 17 modules. Nothing read when there is no such edge or the
// widths are no codeword.
Pdf417Codeword readCodeword(const std::vector<int>& edges, double x, double pitch);

}  // namespace tervona::verify
