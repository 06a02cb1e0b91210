/*
 * Checks a run's printer and paper before anything is placed, then places each composed label
 * through a PrintSheet. On a label printer, a strip that becomes due is sent as one print job,
 * followed by the pacer's wait. On A4, a sheet that becomes due is either printed or written as a
 * picture. The paper is computed only when printing, so a picture-only run keeps an empty
 * PaperTenths. Jobs are numbered through jobsSent_.
 */
#include "print/system/sheet_output.h"

#include "label/label_geometry.h"
#include "label/picture_file.h"
#include "label/label_number_settings.h"
#include "label/number_setting.h"
#include "print/system/pacer.h"
#include "print/system/printing_system.h"

namespace tervona::print {
namespace {

// Label-printer paper comes from the layout; A4 paper comes from the page width and height texts,
// which checkedNumber may reject.
label::PaperTenths paperOf(const SheetRun& run) {
    if (!run.layout.a4Sheet) return label::labelPrinterPaper(run.layout);
    return label::sheetPaper(label::checkedNumber(run.printer.edt_page_w, label::kPageWidth),
                             label::checkedNumber(run.printer.edt_page_h, label::kPageHeight));
}

// A run that prints needs a printer that is there now; the run stops before
// its first label otherwise, instead of failing once per label.
void requirePrinter(const SheetRun& run, const SheetServices& services) {
    // The checks run in order: a run that does not print needs no printer, then a null service or
    // an empty list gives NoPrinter, then an unselected name, then a name not in the list.
    if (!run.printRequested) return;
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
    requirePrinter(run, services);
    // Reading the paper only when printing keeps a picture-only A4 run from failing on the page
    // texts.
    return run.printRequested ? paperOf(run) : label::PaperTenths{};
}

}  // namespace

bool SheetOutput::needed(const SheetRun& run) {
    // Sheet files count only with A4, so a label-printer run that does not print places nothing.
    return run.printRequested || (run.layout.a4Sheet && run.saveSheetFiles);
}

SheetOutput::SheetOutput(const SheetRun& run, int pictureWidthPx, SheetServices services)
    : run_(run),
      services_(std::move(services)),
      paper_(checkedPaper(run_, services_)),
      sheet_(run.layout, pictureWidthPx) {
    // The run's column counts from 1 and is passed counting from 0 (3 becomes 2); the row is
    // passed as it is.
    sheet_.setSheetCursor(run.startRow, run.startColumn - 1);
}

SheetOutput::~SheetOutput() = default;

std::optional<SheetOutcome> SheetOutput::add(const QImage& label, const QString& picPath,
                                             bool lastItem) {
    if (!run_.layout.a4Sheet) {
        if (!sheet_.placeInStrip(label, lastItem).due) return std::nullopt;
        return printRow();
    }
    const label::PrintSheet::Placement placed = sheet_.placeOnSheet(label, lastItem);
    // Labelled "out/item7", the base becomes "out/item7_A4"; firstLabel_ gives a first sheet
    // starting mid-way its first label's name.
    if (placed.startsSheet || firstLabel_) sheetPictureBase_ = picPath + QStringLiteral("_A4");
    firstLabel_ = false;
    if (!placed.due) return std::nullopt;
    // Printing takes precedence over writing sheet pictures when both are set.
    if (run_.printRequested) return printSheet();
    if (run_.saveSheetFiles) return writeSheetPicture();
    return std::nullopt;
}

SheetOutcome SheetOutput::printRow() {
    const PrintLayout& layout = run_.layout;
    const bool centre = run_.printer.cb_centerPrinter;
    services_.printing->printPage(
        run_.printer.cb_printers, paper_, sheet_.picture(), [&layout, centre](const PageDevice& page) {
            const int pageWidthMm =
                label::physicalWidthMm(page.physicalWidthDots, page.resolution.dpiX);
            const int left = label::stripLeftEdgeMm(layout, pageWidthMm, centre);
            return label::stripTargetRect(layout, left, page.resolution);
        });
    // The job number rises only after printPage returns, so a job that throws is never counted: 1,
    // 2, ...
    const SheetOutcome sent{SheetOutcome::Kind::Printed, ++jobsSent_, run_.printer.cb_printers,
                            sheet_.labelsPlaced(), {}};
    // The wait follows every row sent; without a pacer, rows go out back to back.
    if (services_.pacer != nullptr) services_.pacer->wait(label::paceMilliseconds(layout.rowsPerMinute));
    return sent;
}

SheetOutcome SheetOutput::printSheet() {
    const PrintLayout& layout = run_.layout;
    services_.printing->printPage(run_.printer.cb_printers, paper_, sheet_.picture(),
                                  [&layout](const PageDevice& page) {
                                      return label::sheetTargetRect(layout, page.resolution);
                                  });
    return {SheetOutcome::Kind::Printed, ++jobsSent_, run_.printer.cb_printers,
            sheet_.labelsPlaced(), {}};
}

SheetOutcome SheetOutput::writeSheetPicture() {
    // writeLabelPicture chooses the free file name from the base, the picture type and the clock;
    // a written sheet has job 0 and no printer.
    const QString path = label::writeLabelPicture(sheet_.picture(), run_.pictureType,
                                                  sheetPictureBase_, services_.clock);
    return {SheetOutcome::Kind::SheetWritten, 0, {}, sheet_.labelsPlaced(), path};
}

}  // namespace tervona::print
