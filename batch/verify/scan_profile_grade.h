#pragma once

#include <vector>

#include "batch/verify/print_grade.h"

namespace tervona::verify {

// The grade of one scan across a row of bars (a row of a Code 16K or Code 49
// symbol), by the parameters of a scan reflectance profile as ISO/IEC 15416
// grades them. We made the symbol, so the scan is measured against the
// elements it was drawn with, as the QR Code grade measures against the
// module grid:
//   edge-determination     the profile crosses its middle reflectance once
//                          for every edge drawn (value: edges found), else F
//                          and nothing else is measured;
//   minimum-reflectance    the darkest bar at most half the lightest space
//                          (value: Rmin in %), A or F;
//   symbol-contrast        Rmax - Rmin in %: A 70, B 55, C 40, D 20;
//   minimum-edge-contrast  the least step between neighbouring elements
//                          (quiet zones included) in %: A from 15, else F;
//   modulation             that step over the symbol contrast: A 0.70,
//                          B 0.60, C 0.50, D 0.40;
//   defects                the deepest dip inside an element over the
//                          symbol contrast: A up to 0.15, B 0.20, C 0.25,
//                          D 0.30;
//   decodability           the least margin of an edge-to-similar-edge
//                          width (two neighbouring elements) to half a
//                          module off the width drawn, over half a module:
//                          A 0.62, B 0.50, C 0.37, D 0.25;
//   decode                 the row was read (A) or not (F).
// The scan's grade is the lowest.
struct ScanProfileGrade {
    std::vector<GradedParameter> parameters;  // in the order above
    Grade overall = Grade::F;
};

// `reflectance`: one value a pixel (0 black - 100 white) along the scan, from
// the quiet zone before the row to the quiet zone after it. `elements`: the
// widths in modules of the row's elements as drawn, its first bar first and
// its last bar last.
ScanProfileGrade gradeScanProfile(const std::vector<double>& reflectance, const std::vector<int>& elements,
                                  bool decoded);

// Several scans of a symbol as one grade: the mean of their grades (A 4 to
// F 0), A from 3.5, B from 2.5, C from 1.5, D from 0.5. F for no scans.
Grade meanGrade(const std::vector<Grade>& grades);

}  // namespace tervona::verify
