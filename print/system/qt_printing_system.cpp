#include "print/system/qt_printing_system.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tervona::print {
namespace {

label::LabelError jobFailed(const QString& printer) {
    return label::LabelError(QStringLiteral("打印机“%1”打印失败，打印已停止。").arg(printer));
}

// A user-defined paper in tenths of a millimetre, width across and length down.
void setPaper(QPrinter& printer, label::PaperTenths paper) {
    const QSizeF millimetres(paper.width / 10.0, paper.length / 10.0);
    const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // A printer that takes no custom size keeps its paper; the picture then
    // goes into the same rectangle.
    printer.setPageLayout(layout);
}

}  // namespace

QtPrintingSystem::QtPrintingSystem(std::function<void()> letEventsRun)
    : letEventsRun_(std::move(letEventsRun)) {}

QStringList QtPrintingSystem::printerNames() const { return QPrinterInfo::availablePrinterNames(); }

void QtPrintingSystem::printPage(const QString& name, label::PaperTenths paper,
                                 const QImage& picture,
                                 const std::function<QRect(const PageDevice&)>& target) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        throw label::LabelError(QStringLiteral("找不到打印机“%1”，打印已停止。").arg(name));
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) throw jobFailed(name);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Tervona"));
    setPaper(printer, paper);
    const int dpi = printer.resolution();
    const QRect rectangle =
        target({{dpi, dpi}, printer.pageLayout().fullRectPixels(dpi).width()});
    QPainter painter;
    if (!painter.begin(&printer)) throw jobFailed(name);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rectangle, picture);
    if (letEventsRun_) letEventsRun_();
    if (!painter.end() || printer.printerState() == QPrinter::Error) throw jobFailed(name);
}

}  // namespace tervona::print
