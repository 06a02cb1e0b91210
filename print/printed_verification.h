#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "print/dot_page.h"

namespace tervona::print {

// Reads every label of a job back from `page`, the picture the printer gets
// (at its dots, after the stretch and the threshold), each from its own cell
// as drawDotPage placed it. Throws label::LabelError with the operator's
// message (the item, the printer, its resolution, the likely cause and what
// to change) at the first label that does not give its content back.
// Symbologies no reader here decodes pass unread.
void verifyPrintedLabels(const QImage& page, const std::vector<SheetLabel>& labels, QSize sheetPx,
                         const DotPageFrame& frame, const QString& printer);

}  // namespace tervona::print
