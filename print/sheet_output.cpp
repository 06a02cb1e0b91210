#include "print/sheet_output.h"

#include "label/label_geometry.h"
#include "label/picture_file.h"
#include "label/label_number_settings.h"
#include "label/number_setting.h"
#include "print/pacer.h"
#include "print/printed_verification.h"
#include "print/read_back_workers.h"
#include "print/printing_system.h"

namespace tervona::print {
namespace {

bool toPrinter(const SheetRun& run) { return run.destination == label::Destination::Printer; }

label::PaperTenths paperOf(const SheetRun& run) {
    if (!run.layout.a4Sheet) return label::labelPrinterPaper(run.layout);
    return label::sheetPaper(label::checkedNumber(run.printer.edt_page_w, label::kPageWidth),
                             label::checkedNumber(run.printer.edt_page_h, label::kPageHeight));
}

// A run that prints needs a printer that is there now; the run stops before
// its first label otherwise, instead of failing once per label.
void requirePrinter(const SheetRun& run, const SheetServices& services) {
    if (!toPrinter(run)) return;
    if (services.printing == nullptr) throw NoPrinter();
    const QStringList names = services.printing->printerNames();
    if (names.isEmpty()) throw NoPrinter();
    const QString& name = run.printer.cb_printers;
    if (name.isEmpty())
        throw label::LabelError(QStringLiteral("打印设置中没有选择打印机，打印已停止。"));
    if (!names.contains(name))
        throw label::LabelError(
            QStringLiteral("找不到打印机“%1”，打印已停止。\r请在打印设置中重新选择打印机。").arg(name));
}

// The printer comes first: without one nothing else about the run matters.
label::PaperTenths checkedPaper(const SheetRun& run, const SheetServices& services) {
    if (const std::optional<QString> outside = startCellOutsideSheet(run)) throw label::LabelError(*outside);
    requirePrinter(run, services);
    return toPrinter(run) ? paperOf(run) : label::PaperTenths{};
}

// Label printer rows in the printer's own language are measured once, on the
// queue's media as the driver path centres them, so that a row the language
// cannot carry stops the run before its first label.
std::optional<RowGeometry> languageRows(const SheetRun& run, const SheetServices& services) {
    const LanguageChoice& choice = run.printer.language;
    if (!toPrinter(run) || choice.language == PrinterLanguage::Driver) return std::nullopt;
    if (run.layout.a4Sheet) throw label::LabelError(kA4NeedsDriverMessage);
    const std::optional<PrinterPage> page = services.printing->printerPage(run.printer.cb_printers);
    return rowGeometry(run.layout, run.printer.cb_centerPrinter, page ? page->mediaWidthHundredths : 0, choice);
}

// A label printer row wider than the queue's media would be cut off by the
// printer (or the job cancelled), so the run stops before its first label.
void requireRowFitsMedia(const SheetRun& run, const SheetServices& services) {
    if (!toPrinter(run) || run.layout.a4Sheet) return;
    const std::optional<PrinterPage> page = services.printing->printerPage(run.printer.cb_printers);
    if (!page) return;
    if (const std::optional<QString> wider =
            rowWiderThanMedia(run.layout, page->mediaWidthHundredths, run.printer.cb_printers))
        throw label::LabelError(*wider);
}

}  // namespace

// A row or sheet drawn at the printer's dots on its way out. With
// verifyPrinted its labels are read back on the workers first.
struct SheetOutput::PageJob {
    QImage page;
    DotPageFrame frame;
    QSize points;  // the paper of a page for the print system
    int labels = 0;
    bool lastItem = false;
    std::optional<PrintedReadBack> read;
    ReadBackWorkers* readers = nullptr;
    ReadBackWorkers::Round round;

    PageJob() = default;
    PageJob(const PageJob&) = delete;
    PageJob& operator=(const PageJob&) = delete;
    // A job dropped unsent still waits until no worker reads its page.
    ~PageJob() {
        if (readers != nullptr) readers->wait(round);
    }
};

std::optional<QString> startCellOutsideSheet(const SheetRun& run) {
    const label::PrintLayout& layout = run.layout;
    if (!layout.a4Sheet || (run.startRow >= 1 && run.startRow <= layout.sheetRows && run.startColumn >= 1 &&
                            run.startColumn <= layout.sheetColumns))
        return std::nullopt;
    return QStringLiteral("开始位置第 %1 行第 %2 列不在A4纸上：这张纸只有 %3 行 %4 列，请重新选择开始位置。")
        .arg(run.startRow)
        .arg(run.startColumn)
        .arg(layout.sheetRows)
        .arg(layout.sheetColumns);
}

bool SheetOutput::needed(const SheetRun& run) {
    return toPrinter(run) || (run.layout.a4Sheet && run.destination == label::Destination::SheetPictures);
}

SheetOutput::SheetOutput(const SheetRun& run, int pictureWidthPx, SheetServices services)
    : run_(run),
      services_(std::move(services)),
      paper_(checkedPaper(run_, services_)),
      rowFormat_(languageRows(run_, services_)),
      sheet_(run.layout, pictureWidthPx,
             toPrinter(run) ? label::SheetPicture::PlacesOnly : label::SheetPicture::Painted) {
    requireRowFitsMedia(run_, services_);
    sheet_.setSheetCursor(run.startRow, run.startColumn - 1);
    if (toPrinter(run_) && run_.verifyPrinted)
        readers_ = std::make_unique<ReadBackWorkers>(ReadBackWorkers::forThisMachine());
}

SheetOutput::~SheetOutput() = default;

void SheetOutput::add(const label::ComposedLabel& label, const QString& picPath, bool lastItem, int itemNumber) {
    if (!run_.layout.a4Sheet) {
        const label::PrintSheet::Placement placed = sheet_.placeInStrip(label.image, lastItem);
        keepForPrinting(label, placed, itemNumber);
        if (placed.due) handOver(drawRow(lastItem));
        return;
    }
    const label::PrintSheet::Placement placed = sheet_.placeOnSheet(label.image, lastItem);
    keepForPrinting(label, placed, itemNumber);
    if (placed.startsSheet || firstLabel_) sheetPictureBase_ = picPath + QStringLiteral("_A4");
    firstLabel_ = false;
    if (!placed.due) return;
    if (toPrinter(run_)) handOver(drawSheet(lastItem));
    else if (run_.destination == label::Destination::SheetPictures) writeSheetPicture();
}

void SheetOutput::finish() {
    if (const std::unique_ptr<PageJob> read = std::move(reading_)) send(*read);
}

// A printed label is composed again at the printer's dots when its job goes
// out; its picture is not kept, so that the run can paint the next over it.
void SheetOutput::keepForPrinting(const label::ComposedLabel& label,
                                  const label::PrintSheet::Placement& placed, int itemNumber) {
    if (!toPrinter(run_)) return;
    if (sheet_.labelsPlaced() == 1) printing_.clear();
    const int width = label.image.width();
    const QPoint cell((placed.column - 1) * width,
                      (placed.row - 1) * label::cellHeightPx(width, run_.layout));
    SheetLabel kept{label, label::fitIntoCell(cell, width, label.image.height(), run_.layout),
                    itemNumber};
    kept.label.image = QImage();
    printing_.push_back(std::move(kept));
}

PrinterPage SheetOutput::printerPage() const {
    const std::optional<PrinterPage> page = services_.printing->printerPage(run_.printer.cb_printers);
    if (!page)
        throw label::LabelError(
            QStringLiteral("找不到打印机“%1”，打印已停止。").arg(run_.printer.cb_printers));
    return *page;
}

// A label printer row. In the printer's language it is one label format
// whose graphic is cut from a black-and-white page of the row; through the
// driver the paper is as wide as the queue's media when that is wider than
// the row, and the row sits at the paper's left edge, centred or at the
// margin.
std::unique_ptr<SheetOutput::PageJob> SheetOutput::drawRow(bool lastItem) {
    if (rowFormat_) {
        const RowGeometry& geometry = *rowFormat_;
        return drawJob({{geometry.dpi, geometry.dpi}, geometry.format, QRect(geometry.origin, geometry.graphic), true},
                       {}, lastItem);
    }
    const label::PrintLayout& layout = run_.layout;
    const PrinterPage printer = printerPage();
    const label::Extended mediaMm = label::mediaWidthMm(printer.mediaWidthHundredths);
    int widthHundredths = paper_.width * 10;
    if (mediaMm > label::stripWidthMm(layout)) widthHundredths = printer.mediaWidthHundredths;
    const label::Extended left = label::stripLeftEdgeMm(layout, mediaMm, run_.printer.cb_centerPrinter);
    const QSize points = pagePoints(widthHundredths, paper_.length * 10);
    return drawJob({printer.resolution, pageDotsOf(points, printer.resolution),
                    label::stripTargetRect(layout, left, printer.resolution), printer.monochrome},
                   points, lastItem);
}

std::unique_ptr<SheetOutput::PageJob> SheetOutput::drawSheet(bool lastItem) {
    const PrinterPage printer = printerPage();
    const QSize points = pagePoints(paper_.width * 10, paper_.length * 10);
    return drawJob({printer.resolution, pageDotsOf(points, printer.resolution),
                    label::sheetTargetRect(run_.layout, printer.resolution), printer.monochrome},
                   points, lastItem);
}

// The one picture of what a job prints, whichever way it goes to the
// printer: verification reads these very dots, on the workers, from now on.
std::unique_ptr<SheetOutput::PageJob> SheetOutput::drawJob(const DotPageFrame& frame, QSize points,
                                                           bool lastItem) {
    auto job = std::make_unique<PageJob>();
    job->page = drawDotPage(printing_, sheet_.size(), frame);
    job->frame = frame;
    job->points = points;
    job->labels = sheet_.labelsPlaced();
    job->lastItem = lastItem;
    if (readers_) {
        PrintedReadBack& read = job->read.emplace(job->page, std::move(printing_), sheet_.size(), frame,
                                                  run_.printer.cb_printers, run_.minimumGrade);
        job->readers = readers_.get();
        readers_->post(job->round, read.count(), [&read](int i) { read.read(i); });
    }
    return job;
}

// Jobs go out in order, each once its labels read: the one read before this
// first, then this one unless it is still being read and more labels follow.
void SheetOutput::handOver(std::unique_ptr<PageJob> job) {
    if (const std::unique_ptr<PageJob> before = std::move(reading_)) send(*before);
    if (job->read && !job->lastItem) reading_ = std::move(job);
    else send(*job);
}

// Before each job and after the run's last: a queue that does not print (a
// paused queue, a failed device) would leave every job waiting while the run
// reports them sent. Those already sent stay queued; the message says so.
void SheetOutput::requireQueuePrinting() const {
    const QString& printer = run_.printer.cb_printers;
    const std::optional<QString> why = services_.printing->queueStopped(printer);
    if (!why) return;
    QString message = QStringLiteral("打印机“%1”不能打印，打印已停止。").arg(printer);
    if (!why->isEmpty()) message += QStringLiteral("\r打印机的状态：") + *why;
    message += jobsSent_ == 0
                   ? QStringLiteral("\r还没有发送任何打印任务。")
                   : QStringLiteral("\r已发送的 %1 个打印任务还在队列中，尚未打印。").arg(jobsSent_);
    message += QStringLiteral("\r请在系统的打印机设置中排除故障（装纸、接好打印机等）并恢复打印机后再继续。");
    throw label::LabelError(message);
}

// A label printer row is followed by the pace of the layout's rows per
// minute, while the next row is read back.
void SheetOutput::send(PageJob& job) {
    requireQueuePrinting();
    std::vector<verify::LabelVerdict> read;
    if (job.read) {
        readers_->wait(job.round);
        read = job.read->verdicts();
    }
    const QString& printer = run_.printer.cb_printers;
    const int systemJob =
        rowFormat_ ? services_.printing->printRaw(
                         printer, rowFormat(run_.printer.language.language, *rowFormat_, job.page.copy(job.frame.sheetDots)))
                   : services_.printing->printDotPage(printer, {job.points, job.page, job.frame.resolution});
    ++jobsSent_;
    if (services_.sent)
        services_.sent({SheetOutcome::Kind::Printed, jobsSent_, printer, job.labels, {}, systemJob, std::move(read)});
    if (!run_.layout.a4Sheet && services_.pacer != nullptr)
        services_.pacer->wait(label::paceMilliseconds(run_.layout.rowsPerMinute));
    if (job.lastItem) requireQueuePrinting();
}

void SheetOutput::writeSheetPicture() {
    const QString path = label::writeLabelPicture(sheet_.picture(), run_.pictureType,
                                                  sheetPictureBase_, services_.clock);
    if (services_.sent) services_.sent({SheetOutcome::Kind::SheetWritten, 0, {}, sheet_.labelsPlaced(), path, 0, {}});
}

}  // namespace tervona::print
