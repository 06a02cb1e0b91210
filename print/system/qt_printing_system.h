#pragma once

#include <functional>

#include "print/system/printing_system.h"

namespace tervona::print {

// The system's printers: the list, resolutions and jobs through CUPS, the
// pages through Qt's PDF writer, so that nothing here needs Qt's widgets.
// Each job is one PDF page at the printer's own resolution with a custom
// paper size, drawn on the whole page so that the rectangle is measured from
// the paper's corner; CUPS gets it with the paper as its media, and a job CUPS
// does not take stops the run.
class QtPrintingSystem : public PrintingSystem {
public:
    // letEventsRun: what runs between drawing a page and ending its document.
    explicit QtPrintingSystem(std::function<void()> letEventsRun = {});

    QStringList printerNames() const override;
    void printPage(const QString& printer, label::PaperTenths paper, const QImage& picture,
                   const std::function<QRect(const PageDevice&)>& target) override;

private:
    std::function<void()> letEventsRun_;
};

}  // namespace tervona::print
