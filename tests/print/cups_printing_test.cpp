// Printing through a real CUPS: a private cupsd with a queue that keeps each
// job's PDF; the pages are measured and read back with zbar.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRectF>

#include "label/label_composer.h"
#include "print/cups/cups_printing_system.h"
#include "print/sheet_output.h"
#include "tests/print/fake_printing_system.h"
#include "tests/print/cups_label_test.h"

namespace tervona::print {
namespace {

using testing::qrCodesIn;

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kRenderDpi = 300;

using Codes = std::vector<std::string>;

class CupsPrinting : public testing::CupsLabelTest {
protected:
    void expectPageMm(const QString& pdf, double widthMm, double heightMm) {
        const QSizeF points = testing::pdfPageSizePoints(pdf);
        EXPECT_NEAR(points.width(), widthMm * kPointsPerMm, 1.0) << pdf.toStdString();
        EXPECT_NEAR(points.height(), heightMm * kPointsPerMm, 1.0) << pdf.toStdString();
    }
};

// Two labels across a 50 x 20 mm roll with 3 mm side and 2 mm top margins,
// three copies: two jobs, the second flushed by the last label with its right
// cell empty.
TEST_F(CupsPrinting, LabelPrinterRowsOfTwoFlushedAtTheLastLabel) {
    SheetRun run;
    run.destination = label::Destination::Printer;
    run.layout.labelWidthMm = 50;
    run.layout.labelHeightMm = 20;
    run.layout.labelColumns = 2;
    run.layout.marginLeftMm = run.layout.marginRightMm = 3;
    run.layout.marginTopMm = run.layout.marginBottomMm = 2;
    run.printer.cb_printers = cups_->queue();
    testing::RecordingPacer pacer;
    SheetOutput output(run, size_.pictureWidthPx, {&printing_, &pacer});
    const QString contents[] = {"ROW-1-LEFT", "ROW-1-RIGHT", "ROW-2-LEFT"};
    for (int copy = 0; copy < 3; ++copy) output.add(label(contents[copy]), {}, copy == 2);
    const QStringList jobs = cups_->waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2);
    const Codes expected[2][2] = {{{"ROW-1-LEFT"}, {"ROW-1-RIGHT"}}, {{"ROW-2-LEFT"}, {}}};
    for (int job = 0; job < 2; ++job) {
        expectPageMm(jobs[job], 106, 24);
        const QImage page = testing::renderPdf(jobs[job], kRenderDpi);
        ASSERT_FALSE(page.isNull());
        for (int cell = 0; cell < 2; ++cell)
            EXPECT_EQ(qrCodesIn(page, kRenderDpi, QRectF(3 + 50 * cell, 2, 50, 20)), expected[job][cell])
                << "job " << job + 1 << " cell " << cell + 1;
    }
    EXPECT_EQ(pacer.waits.size(), 2u);
}

// A4 with 10 mm margins in 3 x 2 cells, started at row 2, column 2 with four
// labels: three on the first sheet, the fourth at row 1, column 1 of a second.
TEST_F(CupsPrinting, A4SheetFromAStartCellSpillsOntoASecondSheet) {
    SheetRun run;
    run.destination = label::Destination::Printer;
    run.layout.a4Sheet = true;
    run.layout.sheetRows = 3;
    run.layout.sheetColumns = 2;
    run.layout.labelWidthMm = 95;
    run.layout.labelHeightMm = 277.0f / 3;
    run.layout.marginLeftMm = run.layout.marginRightMm = 10;
    run.layout.marginTopMm = run.layout.marginBottomMm = 10;
    run.printer.cb_printers = cups_->queue();
    run.startRow = 2;
    run.startColumn = 2;
    SheetOutput output(run, size_.pictureWidthPx, {&printing_});
    for (int copy = 1; copy <= 4; ++copy)
        output.add(label("SHEET-LABEL-" + QString::number(copy)), {}, copy == 4);
    const QStringList jobs = cups_->waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2);
    const double cellHeight = 277.0 / 3;
    const auto cell = [cellHeight](int row, int column) {
        return QRectF(10 + 95 * (column - 1), 10 + cellHeight * (row - 1), 95, cellHeight);
    };
    struct Expected { int sheet, row, column; Codes codes; };
    const Expected cells[] = {
        {0, 1, 1, {}}, {0, 1, 2, {}}, {0, 2, 1, {}}, {0, 2, 2, {"SHEET-LABEL-1"}},
        {0, 3, 1, {"SHEET-LABEL-2"}}, {0, 3, 2, {"SHEET-LABEL-3"}},
        {1, 1, 1, {"SHEET-LABEL-4"}}, {1, 1, 2, {}}, {1, 3, 2, {}}};
    QImage pages[2];
    for (int sheet = 0; sheet < 2; ++sheet) {
        expectPageMm(jobs[sheet], 210, 297);
        pages[sheet] = testing::renderPdf(jobs[sheet], 150);
        ASSERT_FALSE(pages[sheet].isNull());
    }
    for (const Expected& e : cells)
        EXPECT_EQ(qrCodesIn(pages[e.sheet], 150, cell(e.row, e.column)), e.codes)
            << "sheet " << e.sheet + 1 << " row " << e.row << " column " << e.column;
}

// The queues CUPS lists are the printers offered, the private one among them.
TEST_F(CupsPrinting, PrinterListComesFromCups) {
    EXPECT_TRUE(printing_.printerNames().contains(cups_->queue()));
}

// The page is drawn at the resolution the queue reports, and at a common
// thermal printer's resolution when it reports none (a raw queue); the job's
// page is the paper asked for.
struct ResolutionCase {
    const char* name;
    const char* queueDefault;  // printer-resolution-default given to lpadmin, or none
    int expectedDpi;
};

class PageResolution : public CupsPrinting, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(PageResolution, PageIsDrawnAtTheQueuesResolution) {
    const ResolutionCase& c = GetParam();
    const QString option = QStringLiteral("printer-resolution-default");
    if (c.queueDefault)
        QProcess::execute("lpadmin", {"-p", cups_->queue(), "-o", option + "=" + c.queueDefault});
    const std::optional<PrinterPage> page = printing_.printerPage(cups_->queue());
    if (c.queueDefault) QProcess::execute("lpadmin", {"-p", cups_->queue(), "-R", option});
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->resolution, (label::Resolution{c.expectedDpi, c.expectedDpi}));
    const QSize points(142, 57);  // 50 x 20 mm
    printing_.printDotPage(cups_->queue(), {points, QImage(10, 10, QImage::Format_RGB888),
                                            page->resolution});
    const QStringList jobs = cups_->waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    expectPageMm(jobs[0], 50, 20);
}

INSTANTIATE_TEST_SUITE_P(Queues, PageResolution,
                         ::testing::Values(ResolutionCase{"raw_queue_reports_none", nullptr, 300},
                                           ResolutionCase{"queue_at_203_dpi", "203dpi", 203},
                                           ResolutionCase{"implausible_resolution", "20dpi", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The driver path's PDF holds the page's dots losslessly: no JPEG (whose
// grey fringes a 1-bit driver turns into white pinholes in black modules),
// and every dot rendered back at the page's resolution is the dot sent, for
// a colour page and a black-and-white one (sent at one bit a dot).
TEST_F(CupsPrinting, DriverPagesHoldTheirDotsLosslessly) {
    QImage picture(203, 87, QImage::Format_RGB888);  // 1 x 0.43 inch at 203 dpi
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((x / 3 + y / 2) % 2) picture.setPixel(x, y, qRgb(0, 0, 0));
    const QImage pages[] = {picture, picture.convertToFormat(QImage::Format_Grayscale8)};
    for (int i = 0; i < 2; ++i) {
        printing_.printDotPage(cups_->queue(), {QSize(72, 31), pages[i], {203, 203}});
        const QStringList jobs = cups_->waitForJobs(i + 1);
        ASSERT_EQ(jobs.size(), i + 1);
        QFile file(jobs.last());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("/DCTDecode")) << "page " << i + 1;
        const QImage rendered = testing::renderPdf(jobs.last(), 203).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_GE(rendered.width(), picture.width());
        ASSERT_GE(rendered.height(), picture.height());
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                differing += std::abs(qGray(picture.pixel(x, y)) - rendered.constScanLine(y)[x]) > 8;
        EXPECT_EQ(differing, 0) << "page " << i + 1;
    }
}

// A printer that is gone by the time of the job: a message naming it.
TEST_F(CupsPrinting, PrinterThatIsGoneIsNamedInTheMessage) {
    try {
        printing_.printDotPage("No_Such_Queue",
                               {QSize(142, 57), QImage(10, 10, QImage::Format_RGB888), {300, 300}});
        FAIL() << "job accepted";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(error.message().contains("No_Such_Queue"));
    }
    EXPECT_TRUE(cups_->waitForJobs(0).isEmpty());
}

// A queue that takes no jobs: the refusal stops the run, nothing counts as sent.
// A printing system that does not look at the queue first, so that the job
// itself meets the refusal (as when the queue changes between look and job).
class JobWithoutQueueCheck : public CupsPrintingSystem {
public:
    std::optional<QString> queueStopped(const QString&) const override { return std::nullopt; }
};

TEST_F(CupsPrinting, JobTheQueueRefusesIsAnErrorSaidInChineseWithCupsText) {
    JobWithoutQueueCheck printing;
    QProcess::execute("cupsreject", {cups_->queue()});
    SheetRun run;
    run.destination = label::Destination::Printer;
    run.layout.labelWidthMm = 50;
    run.layout.labelHeightMm = 20;
    run.layout.labelColumns = 1;
    run.printer.cb_printers = cups_->queue();
    SheetOutput output(run, size_.pictureWidthPx, {&printing});
    try {
        output.add(label("REFUSED"), {}, true);
        ADD_FAILURE() << "refused job reported as sent";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(error.message().startsWith("打印机“Tervona_PDF”打印失败")) << error.what();
        EXPECT_TRUE(error.message().contains("打印机不接收新的打印任务")) << error.what();
        EXPECT_TRUE(error.message().contains("not accepting jobs")) << error.what();
    }
    QProcess::execute("cupsaccept", {cups_->queue()});
    EXPECT_TRUE(cups_->waitForJobs(0).isEmpty());
}

}  // namespace
}  // namespace tervona::print
