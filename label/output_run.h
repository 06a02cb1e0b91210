#pragma once

namespace tervona::label {

// The flags every output command sets before it renders labels, and the gap
// between symbol and note for the run.
struct OutputRun {
    bool printRequested = false;
    bool saveLabelFiles = false;
    bool saveSheetFiles = false;
    bool lastItem = false;
    bool batchCancelRequested = false;
    bool printCancelRequested = false;
    int noteGapPx = 0;
};

}  // namespace tervona::label
