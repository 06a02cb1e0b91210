#pragma once

#include <optional>

namespace tervona::batch {

// What the print sheet of a run is made from: the print layout's values.
struct SheetLayout {
    bool a4Sheet = false;
    float labelWidthMm = 0;
    float labelHeightMm = 0;
    int labelColumns = 0;
    int sheetRows = 0;
    int sheetColumns = 0;
};

struct SheetSize {
    int width = 0;
    int height = 0;
    bool operator==(const SheetSize&) const = default;
};

// The print sheet for labels `pictureWidthPx` wide: one label (or cell) is
// as tall as its width scaled by the label's height over its width; A4 holds
// sheetColumns x sheetRows cells, a label printer labelColumns across.
// Nothing when the layout leaves no sheet: a label width of 0 mm, or A4
// margins that leave no room for a cell.
std::optional<SheetSize> printSheetSize(int pictureWidthPx, const SheetLayout& layout);

}  // namespace tervona::batch
