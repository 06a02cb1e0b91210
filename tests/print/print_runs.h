#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "label/label_composer.h"
#include "print/sheet_output.h"

namespace tervona::print::testing {

// A label that is one colour all over: a symbol of one dark module filling
// the picture in that colour, so that it is the same colour at any size.
inline label::ComposedLabel solid(QColor colour, int width = 40, int height = 40) {
    label::ComposedLabel label;
    label.image = QImage(width, height, QImage::Format_RGB888);
    label.image.fill(colour);
    label.geometry.pictureWidthPx = label.geometry.symbolWidthPx = width;
    label.geometry.pictureHeightPx = label.geometry.symbolHeightPx = height;
    label.parts.symbol = encode::ModuleBitmap(1, 1);
    label.parts.symbol.setDark(0, 0, true);
    label.settings.cb_note = false;
    label.settings.paletteColour = {colour.red(), colour.green(), colour.blue()};
    label.symbolBox = QRect(0, 0, width, height);
    return label;
}

// Services that keep every job sent and sheet written in `sent`.
inline SheetServices keepingOutcomes(std::vector<SheetOutcome>& sent, PrintingSystem* printing = nullptr,
                                     Pacer* pacer = nullptr, label::Clock clock = label::systemClock()) {
    return {printing, pacer, std::move(clock), [&sent](const SheetOutcome& outcome) { sent.push_back(outcome); }};
}

// A label printer run of `columns` labels 50 x 20 mm without margins, 60 rows
// a minute, on "Label printer".
inline SheetRun labelPrinterRun(int columns) {
    SheetRun run;
    run.layout.labelWidthMm = 50;
    run.layout.labelHeightMm = 20;
    run.layout.labelColumns = columns;
    run.layout.marginLeftMm = run.layout.marginRightMm = 0;
    run.layout.marginTopMm = run.layout.marginBottomMm = 0;
    run.layout.rowsPerMinute = 60;
    run.printer.cb_printers = "Label printer";
    run.destination = label::Destination::Printer;
    return run;
}

}  // namespace tervona::print::testing
