#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "batch/verify/read_back.h"
#include "print/dot_page.h"

namespace tervona::print {

class ReadBackWorkers;

// Reads every label of a job back from `page`, the picture the printer gets
// (at its dots, after the stretch and the threshold), each from its own cell
// as drawDotPage placed it, and grades the print quality of each that reads;
// the labels side by side on `workers`. Returns how each read, in the order
// of `labels`. Throws label::LabelError with the operator's message at the
// first label that does not give its content back (the item, the printer,
// its resolution, the likely cause and what to change) or is graded below
// `minimum`. Symbologies no reader here decodes pass unread.
std::vector<verify::LabelVerdict> verifyPrintedLabels(const QImage& page, const std::vector<SheetLabel>& labels,
                                                     QSize sheetPx, const DotPageFrame& frame,
                                                     const QString& printer, verify::Grade minimum,
                                                     ReadBackWorkers& workers);

}  // namespace tervona::print
