#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

#include "encode/module_bitmap.h"
#include "label/label_geometry.h"
#include "label/label_painter.h"
#include "label/label_settings.h"

namespace tervona::label {

// What the content editor shows after a label made from empty content.
inline const QString kContentPlaceholder = QStringLiteral("请在这里输入二维码内容");

struct ComposedLabel {
    QImage image;             // RGB888, pictureWidthPx x pictureHeightPx
    LabelGeometry geometry;   // both phases
    bool contentWasEmpty = false;  // the editor should now hold kContentPlaceholder
    QString content;               // what the symbol encodes
    // What the label is made of, so that it can be composed again at another
    // size (a printer's dots) and its symbol found and judged.
    LabelParts parts;             // parts.symbol: the encoded symbol, black on white, before scaling
    // The settings as the label was composed with them: empty symbol size and
    // margin fields refilled (the corrected fields a window shows).
    LabelSettings settings;
    int noteGapPx = 0;
    QRect symbolBox;              // where the symbol was stretched to in the picture
    bool logoDrawn = false;       // a logo covers the symbol's middle
    bool symbolEmpty = false;      // the encoder gave no symbol (content zint refused)
};

// Composes one label from values: its own geometry (symbol box, margins,
// borders), the symbol encoding, recolouring, the layout of symbol, logo,
// side text and note. `settings` stay as they are, so runs can share them;
// the fields the label refilled come back in the label's settings. `pictureSize` carries the result of
// GetSingleLableSize. Returns nothing when the symbol library cannot make a
// symbol record. Throws LabelError (logo not a JPEG, bad number field) and
// encode::ContentTooLong. `canvas`, when it has the picture's size, is
// painted over instead of a new picture (batches reuse one picture).
std::optional<ComposedLabel> composeLabel(const QString& content, const LabelSettings& settings,
                                          const LabelGeometry& pictureSize, int noteGapPx,
                                          QImage canvas = {});

// The composed label painted again for a picture of `size` (paintLabelAtSize).
QImage composeAtSize(const ComposedLabel& label, QSize size);

// Where composeAtSize puts the symbol in a picture of `size`.
QRect symbolBoxAtSize(const ComposedLabel& label, QSize size);

}  // namespace tervona::label
