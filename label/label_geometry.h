#pragma once

#include <QString>

#include "label/label_settings.h"
#include "label/number_setting.h"

namespace tervona::label {

// Pixel geometry of one label. The picture size comes from the first phase,
// run once per command; the rest from the second, run for every label.
struct LabelGeometry {
    int pictureWidthPx = 0;
    int pictureHeightPx = 0;
    int symbolWidthPx = 0;
    int symbolHeightPx = 0;
    int textMarginTopPx = 0;
    int textMarginBottomPx = 0;
    int noteWidthPx = 0;
    int noteHeightPx = 0;
    int borderPx = 0;
    int centreOffsetPx = 0;
    int linePitchPx = 0;

    bool operator==(const LabelGeometry&) const = default;
};

// Width and height of one line of text as drawn.
struct TextExtent {
    int width = 0;
    int height = 0;
};

// First step of every output command: an empty edt_slot becomes "10", with
// the note off it becomes "0"; returns the gap for the run (noteGapPx).
int prepareNoteGap(LabelSettings& settings);

// The picture size, computed once per command before its labels: refills empty sizes, corrects too small picture sizes (written back
// into the settings in normal form) and returns the geometry with the picture
// size set. `note` is the measured note (read only with the note on).
// Throws LabelError for a field that holds no whole number or one outside
// its limits (label_number_settings.h), for a resolution of 0 with the
// millimetre unit and for a picture beyond kMaxPictureSidePx or
// kMaxPicturePixels.
LabelGeometry GetSingleLableSize(LabelSettings& settings, TextExtent note);

// Empty symbol size and margin fields take their fixed defaults: the fields
// every label reads, which a command shows the operator corrected.
void refillSymbolBoxFields(LabelSettings& settings);

// Per label: the symbol box and side-text margins in pixels, an empty field
// read as its default. Throws LabelError for a field that holds no whole
// number or one outside its limits, and for a box below 1 or above
// kMaxPictureSidePx pixels a side.
void computeSymbolBox(const LabelSettings& settings, LabelGeometry& geometry);

// Per label, after the symbol is encoded: note extent, free border and
// centring offset.
void computeBorders(const LabelSettings& settings, TextExtent note, int noteGapPx,
                    LabelGeometry& geometry);

// Per label, with side text: the step between side-text lines for `lineCount`
// lines.
int sideTextLinePitch(const LabelGeometry& geometry, int lineCount);

}  // namespace tervona::label
