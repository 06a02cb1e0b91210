/*
 * Reads each label of a job back from the page the printer gets, and turns the results into
 * verdicts or a stopping error. The constructor sizes one result slot and one exception slot per
 * label. read(i) writes only slot i, so calls for different labels share no storage. verdicts()
 * must follow every read, because it walks the slots in label order.
 */
#include "print/printed_verification.h"

#include "batch/verify/verify_message.h"
#include "label/label_error.h"

namespace tervona::print {
namespace {

// One label read back from the page as the printer gets it: the page itself,
// with the symbol where drawDotPage put it.
verify::ReadBack readPrinted(const QImage& page, const SheetLabel& placed, QSize sheetPx,
                            const DotPageFrame& frame, const QString& printer, verify::Grade minimum) {
    const QRect dots = cellInDots(placed.cell, sheetPx, frame.sheetDots);
    // A cell that maps to no dots cannot be read, so it is marked not verifiable, with no refusal.
    if (dots.isEmpty()) return {{placed.itemNumber, verify::Verdict::NotVerifiable, std::nullopt}, std::nullopt};
    label::ComposedLabel printed = placed.label;
    // The whole page is the picture that is read, with the symbol box moved to where the cell
    // lands, so the reader sees the dots the printer gets.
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

PrintedReadBack::PrintedReadBack(QImage page, std::vector<SheetLabel> labels, QSize sheetPx,
                                 const DotPageFrame& frame, QString printer, verify::Grade minimum)
    : page_(std::move(page)),
      labels_(std::move(labels)),
      sheetPx_(sheetPx),
      frame_(frame),
      printer_(std::move(printer)),
      minimum_(minimum),
      read_(labels_.size()),
      failed_(labels_.size()) {}

void PrintedReadBack::read(int i) {
    const std::size_t at = std::size_t(i);
    try {
        read_[at] = readPrinted(page_, labels_[at], sheetPx_, frame_, printer_, minimum_);
    } catch (...) {
        // The exception is kept for verdicts() to rethrow, so it does not escape a worker thread.
        failed_[at] = std::current_exception();
    }
}

// The first label of the row or sheet that may not go out speaks.
std::vector<verify::LabelVerdict> PrintedReadBack::verdicts() const {
    std::vector<verify::LabelVerdict> verdicts;
    for (std::size_t i = 0; i < read_.size(); ++i) {
        // A stored exception comes before a refusal of the same label, and the first failing label
        // in order ends the loop.
        if (failed_[i]) std::rethrow_exception(failed_[i]);
        if (read_[i].refusal) throw label::LabelError(*read_[i].refusal);
        verdicts.push_back(read_[i].verdict);
    }
    return verdicts;
}

}  // namespace tervona::print
