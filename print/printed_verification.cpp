#include "print/printed_verification.h"

#include <exception>

#include "batch/verify/verify_message.h"
#include "label/label_error.h"
#include "print/read_back_workers.h"

namespace tervona::print {
namespace {

// One label read back from the page as the printer gets it: the page itself,
// with the symbol where drawDotPage put it.
verify::ReadBack readPrinted(const QImage& page, const SheetLabel& placed, QSize sheetPx,
                            const DotPageFrame& frame, const QString& printer, verify::Grade minimum) {
    const QRect dots = cellInDots(placed.cell, sheetPx, frame.sheetDots);
    if (dots.isEmpty()) return {{placed.itemNumber, verify::Verdict::NotVerifiable, std::nullopt}, std::nullopt};
    label::ComposedLabel printed = placed.label;
    printed.image = page;
    printed.symbolBox = label::symbolBoxAtSize(placed.label, dots.size()).translated(dots.topLeft());
    const label::LabelSettings& settings = placed.label.settings;
    return verify::readBack(placed.itemNumber, placed.label.content, printed, settings, minimum,
                           [&](const verify::VerifyResult& result) {
                               return verify::printedFailureMessage({placed.itemNumber, printer, frame.resolution.dpiX},
                                                                   placed.label.content, result, settings.codepage);
                           });
}

}  // namespace

std::vector<verify::LabelVerdict> verifyPrintedLabels(const QImage& page, const std::vector<SheetLabel>& labels,
                                                     QSize sheetPx, const DotPageFrame& frame,
                                                     const QString& printer, verify::Grade minimum,
                                                     ReadBackWorkers& workers) {
    std::vector<verify::ReadBack> read(labels.size());
    std::vector<std::exception_ptr> failed(labels.size());
    workers.forEach(int(labels.size()), [&](int i) {
        try {
            read[std::size_t(i)] = readPrinted(page, labels[std::size_t(i)], sheetPx, frame, printer, minimum);
        } catch (...) {
            failed[std::size_t(i)] = std::current_exception();
        }
    });
    // The first label of the row or sheet that may not go out speaks.
    std::vector<verify::LabelVerdict> verdicts;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (failed[i]) std::rethrow_exception(failed[i]);
        if (read[i].refusal) throw label::LabelError(*read[i].refusal);
        verdicts.push_back(read[i].verdict);
    }
    return verdicts;
}

}  // namespace tervona::print
