#pragma once

#include <QPoint>

#include "label/label_geometry.h"
#include "label/label_settings.h"

namespace tervona::label {

// Where the parts of a label go, as top-left corners in picture pixels.

// The symbol box (symbolWidthPx x symbolHeightPx).
QPoint symbolPosition(const LabelSettings& settings, const LabelGeometry& g, int noteGapPx);

// The note's cell.
QPoint notePosition(const LabelSettings& settings, const LabelGeometry& g, int noteGapPx);

// Side-text line `line` (from 0).
QPoint sideTextPosition(const LabelSettings& settings, const LabelGeometry& g, int line);

// The logo box over the symbol's middle fifth; right and bottom are the
// frame's outline, the picture fills [left, right) x [top, bottom).
struct LogoBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const LogoBox&) const = default;
};
LogoBox logoBox(const LabelSettings& settings, const LabelGeometry& g, QPoint symbol);

// Pen width of the white frame around the logo (0 draws a one-pixel line).
int logoFramePenWidth(int symbolWidthPx);

}  // namespace tervona::label
