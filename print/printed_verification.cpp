#include "print/printed_verification.h"

#include "batch/verify/label_verifier.h"
#include "batch/verify/verify_message.h"
#include "label/label_error.h"

namespace tervona::print {

void verifyPrintedLabels(const QImage& page, const std::vector<SheetLabel>& labels, QSize sheetPx,
                         const DotPageFrame& frame, const QString& printer) {
    for (const SheetLabel& placed : labels) {
        const QRect dots = cellInDots(placed.cell, sheetPx, frame.sheetDots);
        if (dots.isEmpty()) continue;
        // The label as the printer gets it, with its symbol where drawDotPage put it.
        label::ComposedLabel printed = placed.label;
        printed.image = page.copy(dots).convertToFormat(QImage::Format_RGB888);
        printed.symbolBox = label::symbolBoxAtSize(placed.label, dots.size());
        const batch::VerifyResult result =
            batch::verifyLabel(placed.label.content, printed, placed.label.settings);
        if (result.verdict == batch::Verdict::Failed)
            throw label::LabelError(batch::printedFailureMessage(
                {placed.itemNumber, printer, frame.resolution.dpiX}, placed.label.content, result,
                placed.label.settings.codepage));
    }
}

}  // namespace tervona::print
