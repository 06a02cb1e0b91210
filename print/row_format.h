#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>

#include "label/print_layout.h"
#include "print/dot_picture.h"
#include "print/printer_language.h"

namespace tervona::print {

// The widest format and graphic a ZPL printer takes, in dots.
inline constexpr int kZplMaxDots = 32000;

// Where a label printer row goes in a label format of the printer's own
// language, in the printer's dots. The format is as wide as the paper of the
// driver path (labels across and the left and right margins, or the queue's
// media when that is wider) and as long as one label; the top and bottom
// margins are the gap between labels. The graphic starts at the row's left
// edge as the driver path computes it, centred on wider media when asked.
struct RowGeometry {
    int dpi = 0;
    QSize format;          // width across, length down
    QPoint origin;         // the graphic's top left corner in the format
    QSize graphic;         // the row's labels at the printer's dots
    double widthMm = 0;    // the format's width and length, and the gap, in mm
    double lengthMm = 0;
    int gapMm = 0;
};

// Computed once per run; mediaWidthMm is the queue's media width (0 when it
// names none). Throws label::LabelError before the first label when the row
// is wider than the language takes (ZPL: kZplMaxDots).
RowGeometry rowGeometry(const label::PrintLayout& layout, bool centre, int mediaWidthMm,
                        LanguageChoice choice);

// One row as one label format of quantity 1 holding one graphic.
QByteArray zplFormat(const RowGeometry& geometry, const DotPicture& graphic);
QByteArray tsplFormat(const RowGeometry& geometry, const DotPicture& graphic);
// `dots`: the row's labels at the printer's dots (the graphic's size), black
// and white.
QByteArray rowFormat(PrinterLanguage language, const RowGeometry& geometry, const QImage& dots);

}  // namespace tervona::print
