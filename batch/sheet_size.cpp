/*
 * Computes the pixel size of a sheet picture, or of one printed row of labels, from a label's
 * width in pixels and the layout's millimetres; it returns nothing when the layout is unusable.
 */
#include "batch/sheet_size.h"

#include <cmath>

namespace tervona::batch {
namespace {

// Larger sheets cannot be painted: the picture library's side limit.
constexpr long double kMaxSide = 32767;

}  // namespace

std::optional<SheetSize> printSheetSize(int pictureWidthPx, const SheetLayout& layout) {
    // The negated comparisons also reject NaN sizes.
    if (!(layout.labelWidthMm > 0) || !(layout.labelHeightMm >= 0)) return std::nullopt;
    const long double w = pictureWidthPx;
    // For example, 400 px on a 50 × 30 mm label gives r 240; an A4 sheet of 3 rows and 2 columns
    // then gives 800 × 720.
    const long double r = w * layout.labelHeightMm / layout.labelWidthMm;
    const long double across = layout.a4Sheet ? layout.sheetColumns : layout.labelColumns;
    const long double width = w * across;
    const long double height = std::trunc(layout.a4Sheet ? r * layout.sheetRows : r);
    if (layout.a4Sheet && (layout.sheetRows < 1 || layout.sheetColumns < 1 || height < 1))
        return std::nullopt;
    // long double keeps large products exact enough for this comparison before any conversion to
    // int.
    if (width < 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    return SheetSize{int(width), int(height)};
}

}  // namespace tervona::batch
