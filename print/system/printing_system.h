#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "label/label_error.h"
#include "label/print_arithmetic.h"

namespace tervona::print {

// The printer's page once the paper is set: what the target rectangle is
// computed from.
struct PageDevice {
    label::Resolution resolution;
    int physicalWidthDots = 0;
};

// Stops a run before anything is placed when the system has no printer at all.
class NoPrinter : public label::LabelError {
public:
    NoPrinter() : LabelError(QStringLiteral("没有找到打印机！")) {}
};

// What the operator is told when a print run, single or batch, has ended.
inline const QString kPrintDoneMessage = QStringLiteral("打印完成，请查看电脑默认打印机。");

// The system's printers: the one seam between the program and the print
// system, so that windows and runs can be given a list of their own.
class PrintingSystem {
public:
    virtual ~PrintingSystem() = default;

    // The installed printers by name, in the system's order.
    virtual QStringList printerNames() const = 0;

    // One job of one page on `printer`: the paper is set to `paper` (left as
    // the printer has it when it takes no custom size), `target` gets the page
    // and returns the rectangle in device pixels, `picture` is stretched into
    // it without smoothing. Throws label::LabelError naming the printer when it
    // does not exist or the job cannot be sent; nothing counts as sent then.
    virtual void printPage(const QString& printer, label::PaperTenths paper, const QImage& picture,
                           const std::function<QRect(const PageDevice&)>& target) = 0;
};

}  // namespace tervona::print
