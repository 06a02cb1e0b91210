#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

#include "batch/verify/read_back.h"
#include "label/destination.h"
#include "label/free_name.h"
#include "label/label_number_settings.h"
#include "label/label_settings.h"
#include "label/print_arithmetic.h"
#include "label/print_layout.h"
#include "label/print_sheet.h"
#include "print/dot_page.h"
#include "print/printer_language.h"
#include "print/printing_system.h"
#include "print/row_format.h"

namespace tervona::print {

class Pacer;
class PrintingSystem;
class ReadBackWorkers;

// What the print settings window holds for printing besides PrintLayout,
// under the names of its controls.
struct PrinterChoice {
    QString cb_printers;          // name of the printer to use (the list's text)
    QString edt_page_w = label::kPageWidth.defaultText();   // A4 page width in mm
    QString edt_page_h = label::kPageHeight.defaultText();  // A4 page height in mm
    bool cb_centerPrinter = true; // centre a label printer row on a wider printer
    LanguageChoice language;      // "打印语言" and "打印机分辨率" of that printer
};

// The output of one run's labels: rows of a label printer, A4 sheets sent to
// the printer, or A4 sheet pictures. Fixed when the run starts.
struct SheetRun {
    label::PrintLayout layout;
    PrinterChoice printer;
    // Printer: labels go to the printer; SheetPictures: A4 sheets become
    // picture files; LabelFiles: nothing is placed.
    label::Destination destination = label::Destination::LabelFiles;
    bool verifyPrinted = false;   // each printed label read back from the printer's dots first
    verify::Grade minimumGrade = verify::Grade::F;  // verifyPrinted: "最低等级"; F refuses none
    label::PictureType pictureType = label::PictureType::Png;  // cb_pic_type of the main window
    int startRow = 1;             // A4: the cell the start-position window chose
    int startColumn = 1;
};

// What one label caused besides its placement.
struct SheetOutcome {
    enum class Kind { Printed, SheetWritten };
    Kind kind = Kind::Printed;
    int job = 0;       // Printed: 1 for the run's first job, 2 for the next, ...
    QString printer;   // Printed: the printer that took the job
    int labels = 0;    // labels on that row or sheet
    QString path;      // SheetWritten: the picture file written
    int systemJob = 0; // Printed: the id the print system gave the job
    std::vector<verify::LabelVerdict> read;  // Printed with verifyPrinted: how each label read back
};

// What the output stage works through; all outlive it.
struct SheetServices {
    PrintingSystem* printing = nullptr;  // required when the labels go to the printer
    Pacer* pacer = nullptr;              // the label printer's pace; nullptr waits not at all
    label::Clock clock = label::systemClock();  // time stamps of the free-name rule
    // Told of each job sent and each sheet picture written, in order, as soon
    // as it is out: also of those out before a later job fails.
    std::function<void(const SheetOutcome&)> sent = {};
};

// The sheet and printer stage of a run, for the single print and the batch
// alike. Create one per run after the label size is known (pictureWidthPx of
// GetSingleLableSize), then hand it every composed label in order:
//
//     if (SheetOutput::needed(run)) output.emplace(run, geometry.pictureWidthPx, services);
//     for each item: compose; if (output) output->add(label, picPath, lastItem);
//     stopped early: if (output) output->finish();
//
// Label printer: each label takes the next column of the row; a full row, or
// the row holding the run's last label, is one print job, followed by the
// pace of the layout's rows per minute; in a printer language (ZPL, TSPL)
// the row is one label format sent as a raw job. A4: labels fill the sheet row by row
// from the start cell; a full sheet, or the one holding the last label, is one
// print job or, without printing, one picture <picPath of its first label>_A4
// .png/.jpg written by the free-name rule (a first sheet that starts mid-way
// is named after its first label too).
// Why an A4 run cannot start at its start cell, or nothing when the cell is
// on the sheet (or the run does not use A4 sheets): a cell kept from an
// earlier, larger layout would put labels off the sheet, lost without a word.
std::optional<QString> startCellOutsideSheet(const SheetRun& run);

class SheetOutput {
public:
    // True when the run places labels at all: printing, or A4 sheet pictures.
    static bool needed(const SheetRun& run);

    // Checks everything before the first label and sizes the white sheet.
    // Throws NoPrinter when printing and the system has no printer, and
    // label::LabelError with the operator's message for a printer that does
    // not exist, a label 0 mm wide, A4 margins that leave no room, a page
    // text that is not a whole number, a paper size beyond 3276.7 mm, an A4
    // sheet in a printer language and a row wider than that language takes.
    SheetOutput(const SheetRun& run, int pictureWidthPx, SheetServices services);
    ~SheetOutput();

    // Places one composed label (pictureWidthPx wide). picPath: the label's
    // output path without extension (batch items), or empty. Every job sent
    // and sheet written is told to services.sent. A job's page is drawn at
    // the printer's dots (drawDotPage), its labels composed again at that
    // size. Throws label::LabelError when the printer refuses the job or the
    // file cannot be written; the run should stop then.
    // With verifyPrinted, every label of a job is read back from its page
    // and graded before the job goes out, on worker threads while the run
    // makes the next labels: a full row or sheet goes out when the next one
    // is due (or at the last item, or finish()). A label that does not give
    // its content back, or is graded below minimumGrade, throws
    // label::LabelError naming `itemNumber` (0: a single print) and, for a
    // failed read, the printer and its resolution; neither its job nor any
    // later one is sent then.
    void add(const label::ComposedLabel& label, const QString& picPath, bool lastItem, int itemNumber = 0);

    // When a run stops before its last item (cancelled, or a later label
    // could not be made): the full row or sheet still being read back goes
    // out once it reads; throws as add() does. Labels of a row or sheet not
    // yet full stay unprinted.
    void finish();

private:
    struct PageJob;

    void keepForPrinting(const label::ComposedLabel& label, const label::PrintSheet::Placement& placed,
                         int itemNumber);
    void requireQueuePrinting() const;
    std::unique_ptr<PageJob> drawRow(bool lastItem);
    std::unique_ptr<PageJob> drawSheet(bool lastItem);
    std::unique_ptr<PageJob> drawJob(const DotPageFrame& frame, QSize points, bool lastItem);
    void handOver(std::unique_ptr<PageJob> job);
    void send(PageJob& job);
    PrinterPage printerPage() const;
    void writeSheetPicture();

    SheetRun run_;
    SheetServices services_;
    label::PaperTenths paper_;
    std::optional<RowGeometry> rowFormat_;  // label printer rows in the printer's language
    label::PrintSheet sheet_;
    QString sheetPictureBase_;
    std::vector<SheetLabel> printing_;  // the labels of the row or sheet being filled
    std::unique_ptr<ReadBackWorkers> readers_;  // verifyPrinted: read the labels of a page back
    std::unique_ptr<PageJob> reading_;  // the full row or sheet being read back (after readers_)
    int jobsSent_ = 0;
    bool firstLabel_ = true;
};

}  // namespace tervona::print
