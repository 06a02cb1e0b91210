#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <exception>
#include <vector>

#include "batch/verify/read_back.h"
#include "print/dot_page.h"

namespace tervona::print {

// The labels of one job read back from `page`, the picture the printer gets
// (at its dots, after the stretch and the threshold), each from its own cell
// as drawDotPage placed it, and graded for print quality when they read.
// Each label is read by read(i), on any thread, so that a job is read while
// the run goes on; verdicts() then decides whether the job may go out.
// Symbologies no reader here decodes pass unread.
class PrintedReadBack {
public:
    PrintedReadBack(QImage page, std::vector<SheetLabel> labels, QSize sheetPx, const DotPageFrame& frame,
                    QString printer, verify::Grade minimum);

    int count() const { return int(labels_.size()); }
    // Reads label i back; safe from several threads at once for different i.
    void read(int i);
    // How each label read, in the order of the labels, once each was read.
    // Throws label::LabelError with the operator's message for the first
    // label that does not give its content back (the item, the printer, its
    // resolution, the likely cause and what to change) or is graded below
    // the minimum.
    std::vector<verify::LabelVerdict> verdicts() const;

private:
    QImage page_;
    std::vector<SheetLabel> labels_;
    QSize sheetPx_;
    DotPageFrame frame_;
    QString printer_;
    verify::Grade minimum_;
    std::vector<verify::ReadBack> read_;
    std::vector<std::exception_ptr> failed_;
};

}  // namespace tervona::print
