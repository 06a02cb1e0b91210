#include "print/system/qt_printing_system.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "print/system/cups_destinations.h"

namespace tervona::print {
namespace {

label::LabelError jobFailed(const QString& printer, const QString& reason = QString()) {
    QString message = QStringLiteral("打印机“%1”打印失败，打印已停止。").arg(printer);
    if (!reason.isEmpty()) message += QStringLiteral("\r") + reason;
    return label::LabelError(message);
}

// A user-defined paper in tenths of a millimetre, width across and length down.
QPageLayout pageOf(label::PaperTenths paper) {
    const QSizeF millimetres(paper.width / 10.0, paper.length / 10.0);
    const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

// The job's options for CUPS: the paper as a custom media size.
class JobOptions {
public:
    explicit JobOptions(label::PaperTenths paper) {
        const QByteArray media = QStringLiteral("Custom.%1x%2mm")
                                     .arg(paper.width / 10.0)
                                     .arg(paper.length / 10.0)
                                     .toUtf8();
        count_ = cupsAddOption("media", media.constData(), count_, &options_);
    }
    ~JobOptions() { cupsFreeOptions(count_, options_); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// Hands the page to CUPS; a job it does not take is an error, never a job sent.
void submit(const QString& printer, const QString& pdf, label::PaperTenths paper) {
    const JobOptions options(paper);
    const int job = cupsPrintFile(printer.toUtf8().constData(), QFile::encodeName(pdf).constData(),
                                  "Tervona", options.count(), options.options());
    if (job == 0) throw jobFailed(printer, QString::fromUtf8(cupsLastErrorString()));
}

}  // namespace

QtPrintingSystem::QtPrintingSystem(std::function<void()> letEventsRun)
    : letEventsRun_(std::move(letEventsRun)) {}

QStringList QtPrintingSystem::printerNames() const { return cupsPrinterNames(); }

void QtPrintingSystem::printPage(const QString& name, label::PaperTenths paper,
                                 const QImage& picture,
                                 const std::function<QRect(const PageDevice&)>& target) {
    // The printer's own resolution; the page is drawn as PDF at that resolution
    // and handed to CUPS by us, so that a refused job is seen.
    const std::optional<int> dpi = cupsPrinterDpi(name);
    if (!dpi) throw label::LabelError(QStringLiteral("找不到打印机“%1”，打印已停止。").arg(name));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    const QPageLayout layout = pageOf(paper);
    {
        QPdfWriter page(pdf);
        page.setResolution(*dpi);
        page.setTitle(QStringLiteral("Tervona"));
        page.setCreator(QStringLiteral("Tervona"));
        if (!folder.isValid() || !page.setPageLayout(layout)) throw jobFailed(name);
        const QRect rectangle = target({{*dpi, *dpi}, layout.fullRectPixels(*dpi).width()});
        QPainter painter;
        if (!painter.begin(&page)) throw jobFailed(name);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(rectangle, picture);
        if (letEventsRun_) letEventsRun_();
        if (!painter.end()) throw jobFailed(name);
    }
    submit(name, pdf, paper);
}

}  // namespace tervona::print
