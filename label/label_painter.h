#pragma once

#include <QImage>
#include <QStringList>
#include <optional>

#include "encode/module_bitmap.h"
#include "label/label_geometry.h"
#include "label/label_settings.h"

namespace tervona::label {

// Everything one label shows besides its geometry and settings.
struct LabelParts {
    encode::ModuleBitmap symbol;    // black on white; may be 0 x 0
    QStringList sideLines;          // trimmed lines of the content (side text on)
    std::optional<QImage> logo;     // decoded logo picture (logo on and file present)
};

// Paints the label on a white RGB888 picture of the geometry's picture size:
// side text first, then note, symbol and logo in the order of the note's
// position. Dark modules take the palette colour. A `canvas` of the right
// size and format is painted over instead of allocating a new picture.
QImage paintLabel(const LabelParts& parts, const LabelSettings& settings, const LabelGeometry& g,
                  int noteGapPx, QImage canvas = {});

// The same label composed for a picture of `size` instead of its own size, as
// a printer gets it: every length of the layout scaled by size / picture size
// (across and down apart), the text rendered at that size, the symbol painted
// from its module grid straight onto the pixels (module widths differ by at
// most one pixel) and the logo stretched once. At the label's own size this
// is paintLabel's picture, pixel for pixel.
QImage paintLabelAtSize(const LabelParts& parts, const LabelSettings& settings,
                        const LabelGeometry& g, int noteGapPx, QSize size);

// The symbol's box of the label's own pixels as paintLabelAtSize scales it
// for a picture of `size`: its edges scaled and rounded to whole pixels, but
// a square box stays square (its shorter side), so that as many modules
// across as down get as many pixels.
QRect symbolRectAtSize(const QRect& rect, const LabelGeometry& g, QSize size);

// Stretches the bitmap into the box by nearest-neighbour sampling, dark
// modules in `colour`, other pixels unchanged; clipped to the picture.
void drawSymbol(QImage& image, const encode::ModuleBitmap& symbol, const QRect& box, QRgb colour);

}  // namespace tervona::label
