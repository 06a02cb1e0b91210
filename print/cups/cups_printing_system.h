#pragma once

#include <functional>

#include "print/printing_system.h"

namespace tervona::print {

// The system's printers: the list, resolutions, paper and jobs through CUPS,
// the pages through Qt's PDF writer, so that nothing here needs Qt's widgets.
// Each job is one PDF page of whole points with the picture at the printer's
// own resolution from the paper's corner; CUPS gets it with the same page as
// its media, and a job CUPS does not take stops the run.
class CupsPrintingSystem : public PrintingSystem {
public:
    // letEventsRun: what runs between drawing a page and ending its document.
    explicit CupsPrintingSystem(std::function<void()> letEventsRun = {});

    QStringList printerNames() const override;
    std::optional<QString> queueStopped(const QString& printer) const override;
    std::optional<PrinterPage> printerPage(const QString& printer) const override;
    int printDotPage(const QString& printer, const DotPage& page) override;
    int printRaw(const QString& printer, const QByteArray& document) override;

private:
    std::function<void()> letEventsRun_;
};

}  // namespace tervona::print
