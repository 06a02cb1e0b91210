#pragma once

namespace tervona::label {

// The print values that label printing and the batch job read. One instance
// lives for the whole program; the print settings window recomputes it on OK
// and when the operator picks a column count or a pace. The member initialisers
// are the program's start values, which hold until the stored settings are applied.
struct PrintLayout {
    bool a4Sheet = false;
    // On A4 the size of one cell of the sheet.
    float labelWidthMm = 210.0f;
    float labelHeightMm = 297.0f;
    // On A4 the margins of the whole sheet.
    int marginLeftMm = 10;
    int marginRightMm = 10;
    int marginTopMm = 10;
    int marginBottomMm = 10;
    int sheetRows = 0;
    int sheetColumns = 0;
    int labelColumns = 0;
    int rowsPerMinute = 30;

    bool operator==(const PrintLayout&) const = default;
};

}  // namespace tervona::label
