#include "print/cups/cups_printing_system.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "print/cups/cups_destinations.h"
#include "print/cups/job_failure.h"
#include "print/cups/raw_job.h"

namespace tervona::print {
namespace {

// The page in whole points, as the PDF's page and the job's paper alike.
QPageLayout pageOf(QSize points) {
    const QPageSize size(points, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

// The job's options for CUPS: the page as a custom media size in points.
class JobOptions {
public:
    explicit JobOptions(QSize points) {
        const QByteArray media =
            QStringLiteral("Custom.%1x%2").arg(points.width()).arg(points.height()).toUtf8();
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

// What CUPS's refusal of a job means for the operator; CUPS's own text follows.
QString refusalText(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("打印机不接收新的打印任务（已被设为拒绝任务），请在系统的打印机设置中让它接收任务后再打印。\r");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("系统中没有这台打印机，请在打印设置中重新选择打印机。\r");
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_FORBIDDEN:
        return QStringLiteral("没有使用这台打印机的权限，请联系管理员。\r");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
        return QStringLiteral("打印服务没有响应，请确认打印服务（CUPS）正在运行后再试。\r");
    default:
        return QStringLiteral("打印服务拒绝了这个任务，请检查打印机后再试。\r");
    }
}

// Hands the page to CUPS; a job it does not take is an error, never a job sent.
int submit(const QString& printer, const QString& pdf, QSize points) {
    const JobOptions options(points);
    const int job = cupsPrintFile(printer.toUtf8().constData(), QFile::encodeName(pdf).constData(),
                                  "Tervona", options.count(), options.options());
    if (job == 0) throw printJobFailed(printer, refusalText(cupsLastError()) + QString::fromUtf8(cupsLastErrorString()));
    return job;
}

// A black-and-white page (Grayscale8 of 0 and 255 only) goes at one bit a
// dot, an eighth of its grey bytes.
QImage pdfPicture(const QImage& picture) {
    if (picture.format() != QImage::Format_Grayscale8) return picture;
    return picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

CupsPrintingSystem::CupsPrintingSystem(std::function<void()> letEventsRun)
    : letEventsRun_(std::move(letEventsRun)) {}

QStringList CupsPrintingSystem::printerNames() const { return cupsPrinterNames(); }

std::optional<QString> CupsPrintingSystem::queueStopped(const QString& printer) const {
    return cupsQueueStopped(printer);
}

std::optional<PrinterPage> CupsPrintingSystem::printerPage(const QString& printer) const {
    return cupsPrinterPage(printer);
}

int CupsPrintingSystem::printDotPage(const QString& name, const DotPage& page) {
    // The page goes as PDF at the printer's resolution, the picture one pixel
    // a dot from the corner, and is handed to CUPS by us, so that a refused
    // job is seen.
    if (!cupsPrinterPage(name))
        throw printerGone(name);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(page.resolution.dpiX);
        writer.setTitle(QStringLiteral("Tervona"));
        writer.setCreator(QStringLiteral("Tervona"));
        if (!folder.isValid() || !writer.setPageLayout(pageOf(page.points))) throw printJobFailed(name);
        QPainter painter;
        if (!painter.begin(&writer)) throw printJobFailed(name);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Lossless (Flate), never JPEG: a JPEG's grey fringes become white
        // pinholes in black modules once a driver makes dots of them again.
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        painter.drawImage(QRect(QPoint(0, 0), page.picture.size()), pdfPicture(page.picture));
        if (letEventsRun_) letEventsRun_();
        if (!painter.end()) throw printJobFailed(name);
    }
    return submit(name, pdf, page.points);
}

int CupsPrintingSystem::printRaw(const QString& printer, const QByteArray& document) {
    return sendRawJob(printer, document);
}

}  // namespace tervona::print
