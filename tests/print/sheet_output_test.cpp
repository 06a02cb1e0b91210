#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "encode/module_bitmap.h"
#include "label/cjk_fonts.h"
#include "label/label_font.h"
#include "print/sheet_output.h"
#include "tests/print/fake_printing_system.h"
#include "tests/print/print_runs.h"

namespace tervona::print {
namespace {

using testing::FakePrintingSystem;
using testing::RecordingPacer;
using testing::keepingOutcomes;
using testing::labelPrinterRun;
using testing::solid;

// The colour of the page at the middle of cell (row, column) of a sheet of
// `rows` x `columns` cells covering `target`.
QColor cellColour(const QImage& page, QRect target, int rows, int columns, int row, int column) {
    return page.pixelColor(target.left() + (2 * column - 1) * target.width() / (2 * columns),
                           target.top() + (2 * row - 1) * target.height() / (2 * rows));
}

// The first and last dark columns of the page's row y.
std::pair<int, int> darkColumns(const QImage& page, int y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < page.width(); ++x) {
        if (qGray(page.pixel(x, y)) >= 128) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

SheetRun a4Run(int rows, int columns, int startRow, int startColumn) {
    SheetRun run;
    run.layout.a4Sheet = true;
    run.layout.sheetRows = rows;
    run.layout.sheetColumns = columns;
    run.layout.labelWidthMm = 210.0f / columns;
    run.layout.labelHeightMm = 297.0f / rows;
    run.layout.marginLeftMm = run.layout.marginRightMm = 0;
    run.layout.marginTopMm = run.layout.marginBottomMm = 0;
    run.printer.cb_printers = "Office laser";
    run.startRow = startRow;
    run.startColumn = startColumn;
    return run;
}

// Two columns, three copies: copies 1 and 2 in the first job, copy 3 alone
// in the second with the right cell white, each job followed by the pace.
TEST(SheetOutputLabelPrinter, FullRowThenLastLabelFlushesItsRow) {
    FakePrintingSystem printing({"Office laser", "Label printer"});
    RecordingPacer pacer;
    std::vector<SheetOutcome> sent;
    SheetOutput output(labelPrinterRun(2), 40, keepingOutcomes(sent, &printing, &pacer));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int copy = 0; copy < 3; ++copy) output.add(solid(colours[copy]), {}, copy == 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].job, 1);
    EXPECT_EQ(sent[0].labels, 2);
    EXPECT_EQ(sent[1].job, 2);
    EXPECT_EQ(sent[1].labels, 1);
    EXPECT_EQ(sent[1].printer, "Label printer");
    ASSERT_EQ(printing.jobs.size(), 2u);
    EXPECT_EQ(printing.jobs[0].points, QSize(284, 57));  // 100 x 20 mm, rounded up
    const QRect row(0, 0, 799, 159);  // at 203 dpi
    EXPECT_EQ(cellColour(printing.jobs[0].picture, row, 1, 2, 1, 1), QColor(Qt::red));
    EXPECT_EQ(cellColour(printing.jobs[0].picture, row, 1, 2, 1, 2), QColor(Qt::green));
    EXPECT_EQ(cellColour(printing.jobs[1].picture, row, 1, 2, 1, 1), QColor(Qt::blue));
    EXPECT_EQ(cellColour(printing.jobs[1].picture, row, 1, 2, 1, 2), QColor(Qt::white));
    EXPECT_EQ(pacer.waits, (std::vector<int>{1000, 1000}));
}

// The page is as wide as the printer's media and the row sits where the
// printer's resolution puts it: 104 mm at 203 dpi centres a 50 mm row at
// 27 mm (dot 215); unticked, the row starts at the left edge of that page.
TEST(SheetOutputLabelPrinter, RowOnThePrintersWiderMediaCentredOrAtTheLeft) {
    for (const bool centre : {true, false}) {
        FakePrintingSystem printing({"Label printer"}, {{203, 203}, 10400});
        SheetRun run = labelPrinterRun(1);
        run.printer.cb_centerPrinter = centre;
        SheetOutput output(run, 40, {&printing});
        output.add(solid(Qt::black, 40, 16), {}, true);  // fills its 50 x 20 mm cell
        ASSERT_EQ(printing.jobs.size(), 1u);
        EXPECT_EQ(printing.jobs[0].points, QSize(295, 57));
        EXPECT_EQ(printing.jobs[0].picture.size(), QSize(831, 160));
        const std::pair<int, int> expected = centre ? std::pair{215, 614} : std::pair{0, 398};
        EXPECT_EQ(darkColumns(printing.jobs[0].picture, 80), expected);
    }
}

// A printer that prints black and white gets only black and white dots: a
// light grey label is white, a dark grey one black, nothing in between.
TEST(SheetOutputLabelPrinter, MonochromePrinterGetsAThresholdNotShadesOfGrey) {
    for (const int grey : {100, 160}) {
        FakePrintingSystem printing({"Label printer"}, {{203, 203}, 0, true});
        SheetOutput output(labelPrinterRun(1), 40, {&printing});
        output.add(solid(QColor(grey, grey, grey)), {}, true);
        ASSERT_EQ(printing.jobs.size(), 1u);
        const QImage& page = printing.jobs[0].picture;
        EXPECT_EQ(page.pixelColor(200, 80), grey < 128 ? QColor(Qt::black) : QColor(Qt::white));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ASSERT_TRUE(qGray(page.pixel(x, y)) == 0 || qGray(page.pixel(x, y)) == 255);
    }
}

// The 3 x 2 sheet from row 2, column 2 with 4 copies: the first sheet holds
// three labels, the fourth is alone on a new white sheet.
TEST(SheetOutputA4, SheetFromAStartCellSpillsOntoASecondSheet) {
    FakePrintingSystem printing({"Office laser"}, {{300, 300}});
    SheetRun run = a4Run(3, 2, 2, 2);
    run.destination = label::Destination::Printer;
    SheetOutput output(run, 40, {&printing});
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int copy = 0; copy < 4; ++copy) output.add(solid(colours[copy]), {}, copy == 3);
    ASSERT_EQ(printing.jobs.size(), 2u);
    EXPECT_EQ(printing.jobs[0].points, QSize(596, 842));
    EXPECT_EQ(printing.jobs[0].picture.size(), QSize(2483, 3508));
    const QRect sheet(0, 0, 2480, 3507);
    const QImage& first = printing.jobs[0].picture;
    EXPECT_EQ(cellColour(first, sheet, 3, 2, 1, 1), QColor(Qt::white));
    EXPECT_EQ(cellColour(first, sheet, 3, 2, 2, 2), QColor(Qt::red));
    EXPECT_EQ(cellColour(first, sheet, 3, 2, 3, 1), QColor(Qt::green));
    EXPECT_EQ(cellColour(first, sheet, 3, 2, 3, 2), QColor(Qt::blue));
    const QImage& second = printing.jobs[1].picture;
    EXPECT_EQ(cellColour(second, sheet, 3, 2, 1, 1), QColor(Qt::yellow));
    EXPECT_EQ(cellColour(second, sheet, 3, 2, 3, 2), QColor(Qt::white));
}

// Five labels on a 2 x 2 sheet: sheets named after their first labels.
TEST(SheetOutputA4, SheetPicturesNamedAfterTheirFirstLabels) {
    QTemporaryDir folder;
    for (const int startColumn : {1, 2}) {
        SheetRun run = a4Run(2, 2, 1, startColumn);
        run.destination = label::Destination::SheetPictures;
        const QString sub = folder.filePath(QString::number(startColumn));
        QDir().mkpath(sub);
        std::vector<SheetOutcome> sent;
        SheetOutput output(run, 40, keepingOutcomes(sent));
        for (int item = 1; item <= 5; ++item) output.add(solid(Qt::black), sub + "/" + QString::number(item), item == 5);
        QStringList written;
        for (const SheetOutcome& outcome : sent) written << QFileInfo(outcome.path).fileName();
        // From column 2 the first sheet starts mid-way: it carries its first label's name.
        const QStringList expected = startColumn == 1 ? QStringList{"1_A4.png", "5_A4.png"}
                                                      : QStringList{"1_A4.png", "4_A4.png"};
        EXPECT_EQ(written, expected) << "start column " << startColumn;
        EXPECT_EQ(QDir(sub).entryList(QDir::Files), expected);
    }
}

// A sheet picture never overwrites: the free-name rule gives it a stamp.
TEST(SheetOutputA4, SheetPictureBesideAnExistingFileGetsAFreeName) {
    QTemporaryDir folder;
    QFile existing(folder.filePath("1_A4.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    SheetRun run = a4Run(2, 2, 1, 1);
    run.destination = label::Destination::SheetPictures;
    run.pictureType = label::PictureType::Jpg;
    const label::Clock clock = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)); };
    std::vector<SheetOutcome> outcome;
    SheetOutput output(run, 40, keepingOutcomes(outcome, nullptr, nullptr, clock));
    output.add(solid(Qt::black), folder.filePath("1"), true);
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(QFileInfo(outcome[0].path).fileName(), "1_A4_030405678.jpg");
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "keep");
}

struct RefusedRun {
    std::string name;
    SheetRun run;
    QStringList printers;
    QString message;
};

class SheetOutputRefuses : public ::testing::TestWithParam<RefusedRun> {};

// Refused before the first label: nothing placed, nothing sent.
TEST_P(SheetOutputRefuses, BeforeTheFirstLabelWithAClearMessage) {
    FakePrintingSystem printing(GetParam().printers);
    try {
        SheetOutput output(GetParam().run, 40, {&printing});
        FAIL() << "run accepted";
    } catch (const label::LabelError& error) {
        EXPECT_EQ(error.message(), GetParam().message);
    }
    EXPECT_TRUE(printing.jobs.empty());
}

SheetRun with(SheetRun run, void (*change)(SheetRun&)) {
    change(run);
    return run;
}

INSTANTIATE_TEST_SUITE_P(Runs, SheetOutputRefuses, ::testing::Values(
    RefusedRun{"no_printer", labelPrinterRun(1), {}, "没有找到打印机！"},
    RefusedRun{"printer_gone", labelPrinterRun(1), {"Office laser"},
               "找不到打印机“Label printer”，打印已停止。\r请在打印设置中重新选择打印机。"},
    RefusedRun{"no_printer_chosen", with(labelPrinterRun(1), [](SheetRun& r) { r.printer.cb_printers.clear(); }),
               {"Label printer"}, "打印设置中没有选择打印机，打印已停止。"},
    RefusedRun{"width_zero", with(labelPrinterRun(1), [](SheetRun& r) { r.layout.labelWidthMm = 0; }),
               {"Label printer"}, "标签宽度为 0 毫米，无法打印，请在打印设置中填写标签宽度。"},
    RefusedRun{"page_too_wide", with(a4Run(2, 2, 1, 1), [](SheetRun& r) {
                   r.destination = label::Destination::Printer;
                   r.printer.edt_page_w = "3277";
               }),
               {"Office laser"}, "纸张宽度 3277.0 毫米超出打印机可设置的范围（最大 3276.7 毫米）"},
    RefusedRun{"a4_margins_leave_no_room", with(a4Run(2, 2, 1, 1), [](SheetRun& r) {
                   r.destination = label::Destination::Printer;
                   r.layout.labelWidthMm = -5;
               }),
               {"Office laser"}, "A4 版的边距太大，放不下标签，请在打印设置中修改边距。"}),
    [](const auto& info) { return info.param.name; });

// A job the printer refuses stops the run with the printer's name; it is
// not counted as sent.
TEST(SheetOutputLabelPrinter, RefusedJobStopsTheRun) {
    FakePrintingSystem printing({"Label printer"});
    printing.refuse = true;
    SheetOutput output(labelPrinterRun(1), 40, {&printing});
    EXPECT_THROW(output.add(solid(Qt::black), {}, false), label::LabelError);
    EXPECT_TRUE(printing.jobs.empty());
}

struct StoppedQueueCase {
    const char* name;
    int stopsAfterJobs;
    int copies;
    int jobsSent;        // before the run stops
    const char* told;    // what the message says of the jobs sent
};

class SheetOutputStoppedQueue : public ::testing::TestWithParam<StoppedQueueCase> {};

// One column: each copy is one job. The queue is looked at before each job
// and after the last; a stopped one stops the run with its state message and
// the jobs it holds told as waiting, not printed.
TEST_P(SheetOutputStoppedQueue, StopsTheRunAndTellsTheJobsLeftInTheQueue) {
    FakePrintingSystem printing({"Label printer"});
    printing.stopsAfterJobs = GetParam().stopsAfterJobs;
    printing.stateMessage = "Media empty";
    SheetOutput output(labelPrinterRun(1), 40, {&printing});
    QString message;
    try {
        for (int copy = 1; copy <= GetParam().copies; ++copy) output.add(solid(Qt::black), {}, copy == GetParam().copies);
    } catch (const label::LabelError& error) {
        message = error.message();
    }
    EXPECT_EQ(int(printing.jobs.size()), GetParam().jobsSent);
    EXPECT_TRUE(message.startsWith(QStringLiteral("打印机“Label printer”不能打印，打印已停止。\r打印机的状态：Media empty")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().told))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Queues, SheetOutputStoppedQueue, ::testing::Values(
    StoppedQueueCase{"PausedBeforeTheFirstJob", 0, 3, 0, "还没有发送任何打印任务"},
    StoppedQueueCase{"StoppedAfterTheSecondJob", 2, 5, 2, "已发送的 2 个打印任务还在队列中，尚未打印"},
    StoppedQueueCase{"StoppedAfterTheLastJob", 3, 3, 3, "已发送的 3 个打印任务还在队列中，尚未打印"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetOutputA4, AStartCellOutsideTheSheetIsRefusedBeforeAnyLabel) {
    FakePrintingSystem printing({"Office laser"});
    try {
        SheetOutput output(a4Run(20, 5, 25, 1), 40, {&printing});
        ADD_FAILURE() << "a start cell outside the sheet was taken";
    } catch (const label::LabelError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("开始位置第 25 行第 1 列不在A4纸上：这张纸只有 20 行 5 列，请重新选择开始位置。"));
    }
}

}  // namespace
}  // namespace tervona::print

namespace tervona::print {
namespace {

// The pace lasts its full time and the window's events run meanwhile.
TEST(EventLoopPacerTest, WaitsTheWholeTimeWhileEventsRun) {
    EventLoopPacer pacer;
    bool eventRan = false;
    QTimer::singleShot(5, [&eventRan] { eventRan = true; });
    QElapsedTimer clock;
    clock.start();
    pacer.wait(120);
    // Timers keep whole milliseconds; the clock may read one short of the wait.
    EXPECT_GE(clock.elapsed(), 119);
    EXPECT_TRUE(eventRan);
}

}  // namespace
}  // namespace tervona::print

namespace tervona::print {
namespace {

struct PrintedCheck {
    const char* name;
    float labelWidthMm;
    int dpi;
    label::PaletteColour colour;
    QStringList messageParts;  // empty: the label reads back and the job goes out
};

class PrintedVerification : public ::testing::TestWithParam<PrintedCheck> {};

// With verification, each label is read back from the printer's page before
// the job goes out; one that does not read back stops the job with the item,
// the printer, its resolution, the likely cause and what to change.
TEST_P(PrintedVerification, LabelReadBackFromThePrintersDotsBeforeTheJob) {
    const PrintedCheck& c = GetParam();
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    settings.paletteColour = c.colour;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    FakePrintingSystem printing({"Label printer"}, {{c.dpi, c.dpi}, 0, true});
    SheetRun run = labelPrinterRun(1);
    run.layout.labelWidthMm = c.labelWidthMm;
    run.layout.labelHeightMm = c.labelWidthMm * 248 / 220;
    run.verifyPrinted = true;
    SheetOutput output(run, size.pictureWidthPx, {&printing});
    const label::ComposedLabel made = *label::composeLabel("VERIFY-PRINTED", settings, size, gap);
    if (c.messageParts.isEmpty()) {
        output.add(made, {}, true, 7);
        EXPECT_EQ(printing.jobs.size(), 1u);
        return;
    }
    try {
        output.add(made, {}, true, 7);
        ADD_FAILURE() << "a label that does not read back was printed";
    } catch (const label::LabelError& error) {
        for (const QString& part : c.messageParts)
            EXPECT_TRUE(error.message().contains(part)) << error.what() << "\nlacks " << part.toStdString();
    }
    EXPECT_TRUE(printing.jobs.empty());
}

// Each job tells how its labels read back from the printer's dots, each
// with the grade of its printed dots.
TEST(PrintedGrade, EachJobCarriesHowItsLabelsReadBackFromTheDots) {
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    FakePrintingSystem printing({"Label printer"}, {{203, 203}, 0, true});
    SheetRun run = labelPrinterRun(2);
    run.verifyPrinted = true;
    std::vector<SheetOutcome> sent;
    SheetOutput output(run, size.pictureWidthPx, keepingOutcomes(sent, &printing));
    for (int k = 1; k <= 3; ++k)
        output.add(*label::composeLabel(QStringLiteral("PRINTED-%1").arg(k), settings, size, gap), {}, k == 3, k);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].read.size(), 2u);
    ASSERT_EQ(sent[1].read.size(), 1u);
    const verify::LabelVerdict read[] = {sent[0].read[0], sent[0].read[1], sent[1].read[0]};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(read[k - 1].itemNumber, k);
        EXPECT_EQ(read[k - 1].verdict, verify::Verdict::Passed);
        EXPECT_TRUE(read[k - 1].grade.has_value());
    }
}

// "最低等级" holds for the printed dots: a grey that a colour printer keeps
// grey falls in symbol contrast, and its job does not go out.
TEST(PrintedGrade, LabelGradedBelowTheMinimumOnTheDotsStopsItsJob) {
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    settings.paletteColour = {140, 140, 140};
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    FakePrintingSystem printing({"Label printer"}, {{203, 203}, 0, false});
    SheetRun run = labelPrinterRun(1);
    run.verifyPrinted = true;
    run.minimumGrade = verify::Grade::B;
    SheetOutput output(run, size.pictureWidthPx, {&printing});
    try {
        output.add(*label::composeLabel("PRINTED-GREY", settings, size, gap), {}, true, 5);
        ADD_FAILURE() << "a label graded below the minimum was printed";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("第 5 个标签的打印质量等级 C 低于最低等级 B")))
            << error.what();
        EXPECT_TRUE(error.message().contains("symbol-contrast C")) << error.what();
    }
    EXPECT_TRUE(printing.jobs.empty());
}

const QStringList kNamesItsPlace = {"第 7 个标签", "打印机“Label printer”"};

INSTANTIATE_TEST_SUITE_P(Labels, PrintedVerification, ::testing::Values(
    PrintedCheck{"readable_at_203_dpi", 50, 203, {0, 0, 0}, {}},
    PrintedCheck{"modules_under_two_dots", 8, 100, {0, 0, 0},
                 kNamesItsPlace + QStringList{"（100 dpi）", "模块小于 2 点", "请修改：加大条码尺寸"}},
    PrintedCheck{"colour_too_light_for_a_thermal_head", 50, 203, {200, 200, 200},
                 kNamesItsPlace + QStringList{"（203 dpi）", "颜色过浅", "请修改：把颜色调深"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::print
