#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QSize>
#include <optional>

#include "label/label_error.h"
#include "label/print_arithmetic.h"

namespace tervona::print {

// What a queue tells of its dots and of the paper it is set up with.
struct PrinterPage {
    label::Resolution resolution;
    // The width of the queue's default media in hundredths of a millimetre;
    // 0 when it names none.
    int mediaWidthHundredths = 0;
    bool monochrome = false;  // it prints black and white only
};

// One job's page: whole points (1/72 inch) so that the page and the paper
// the job asks for are the same size, and its picture at one pixel per dot
// from the top-left corner.
struct DotPage {
    QSize points;
    QImage picture;
    label::Resolution resolution;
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

    // Why `printer` will not print what it is sent (stopped, paused, its
    // device failed, refusing jobs): the queue's own words, possibly empty;
    // nothing while it prints or when the system does not say.
    virtual std::optional<QString> queueStopped(const QString& /*printer*/) const { return std::nullopt; }

    // The dots and paper of `printer`; nothing when there is no such printer.
    virtual std::optional<PrinterPage> printerPage(const QString& printer) const = 0;

    // One job of one page on `printer`: the paper is the page's size (left as
    // the printer has it when it takes no custom size) and the picture covers
    // it dot for dot, so that nothing later resamples it. Returns the id the
    // print system gave the job. Throws label::LabelError naming the printer
    // when it does not exist or the job cannot be sent; nothing counts as
    // sent then.
    virtual int printDotPage(const QString& printer, const DotPage& page) = 0;

    // One job of `document`, a label format in the printer's own language,
    // handed to `printer` untouched. Returns the id the print system gave the
    // job. Throws label::LabelError naming the printer when it does not exist
    // or refuses the job; nothing counts as sent then.
    virtual int printRaw(const QString& printer, const QByteArray& document) = 0;
};

}  // namespace tervona::print
