#pragma once

#include <vector>

#include "batch/verify/reader_picture.h"

namespace tervona::verify {

// A finder pattern of a QR Code located in a picture: the outer edges of its
// dark square of 7 x 7 modules, in pixel edge coordinates (pixel x covers
// x .. x + 1), averaged over every line that crossed it.
struct FinderPattern {
    double left = 0, right = 0, top = 0, bottom = 0;
    int hits = 0;  // lines across it that showed the pattern

    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    double moduleSize() const { return (right - left + bottom - top) / 14; }
};

// The finder patterns of a picture, most often crossed first: dark, light,
// dark, light, dark in the proportions 1:1:3:1:1 along a row, confirmed by
// the same down the column through its middle and across again through the
// middle found down. Every `rowStep`th row is scanned: every second row still
// crosses each finder pattern three times from two pixels a module, in half
// the time. At most a few dozen patterns are kept, so that a picture of noise
// costs no more than a symbol.
std::vector<FinderPattern> findFinderPatterns(const GreyPicture& picture, int rowStep);

}  // namespace tervona::verify
