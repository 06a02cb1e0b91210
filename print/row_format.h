#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

#include "label/print_arithmetic.h"
#include "label/print_layout.h"
#include "print/dot_picture.h"
#include "print/printer_language.h"

namespace tervona::print {

// The widest and longest format and graphic a ZPL printer takes, in dots
// (^PW, ^LL).
inline constexpr int kZplMaxDots = 32000;
// The longest gap between labels TSPL's GAP takes, in mm (one inch).
inline constexpr double kTsplMaxGapMm = 25.4;

// Where a label printer row goes in a label format of the printer's own
// language, in the printer's dots. The format is as wide as the paper of the
// driver path (labels across and the left and right margins, or the queue's
// media when that is wider) and as long as one label; the top and bottom
// margins are the gap between labels. The graphic starts at the row's left
// edge, centred on wider media when asked, the offset taken from the
// media's exact width. TSPL printers turn the millimetres of SIZE and GAP
// into dots at their own whole dots per mm (8, 12, 24 at 203, 300, 600 dpi),
// so a TSPL row is placed at those dots too; ZPL gets dots at dpi / 25.4.
struct RowGeometry {
    int dpi = 0;
    QSize format;          // width across, length down
    QPoint origin;         // the graphic's top left corner in the format
    QSize graphic;         // the row's labels at the printer's dots
    double widthMm = 0;    // the format's width and length, and the gap, in mm
    double lengthMm = 0;
    int gapMm = 0;
};

// A length in the dots of a printer in `choice`: TSPL's own whole dots per
// mm, else millimetresToDots at its dpi.
int languageDots(label::Extended millimetres, LanguageChoice choice);

// Computed once per run; mediaWidthHundredths is the queue's media width
// (0 when it names none). Throws label::LabelError before the first label
// when the row is wider than the media, wider or longer than the language
// takes (ZPL: kZplMaxDots), its gap longer than TSPL takes, or its page
// beyond kMaxPageBytes.
RowGeometry rowGeometry(const label::PrintLayout& layout, bool centre, int mediaWidthHundredths,
                        LanguageChoice choice);

// The operator's message when a label printer row is wider than the queue's
// media (known: mediaWidthHundredths > 0), which would cut off what sticks
// out; nothing when it fits or the width is unknown.
std::optional<QString> rowWiderThanMedia(const label::PrintLayout& layout, int mediaWidthHundredths,
                                         const QString& printer);

// One row as one label format of quantity 1 holding one graphic.
QByteArray zplFormat(const RowGeometry& geometry, const DotPicture& graphic);
QByteArray tsplFormat(const RowGeometry& geometry, const DotPicture& graphic);
// `dots`: the row's labels at the printer's dots (the graphic's size), black
// and white.
QByteArray rowFormat(PrinterLanguage language, const RowGeometry& geometry, const QImage& dots);

}  // namespace tervona::print
