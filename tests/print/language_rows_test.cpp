// Label printer rows in the printer's own language, without CUPS: one raw
// job per row followed by the pace, nothing sent through the driver, and the
// refusals that stop a run before or at a row.
#include <gtest/gtest.h>

#include "label/cjk_fonts.h"
#include "label/label_composer.h"
#include "label/label_font.h"
#include "label/label_geometry.h"
#include "print/sheet_output.h"
#include "tests/print/fake_printing_system.h"
#include "tests/print/label_format_decoder.h"
#include "tests/print/print_runs.h"

namespace tervona::print {
namespace {

using testing::FakePrintingSystem;
using testing::RecordingPacer;
using testing::solid;

SheetRun zplRun(int columns, int dpi) {
    SheetRun run = testing::labelPrinterRun(columns);
    run.printer.language = {PrinterLanguage::Zpl, dpi};
    return run;
}

TEST(LanguageRows, EachRowIsOneRawJobFollowedByThePace) {
    FakePrintingSystem printing({"Label printer"});
    RecordingPacer pacer;
    SheetOutput output(zplRun(2, 203), 40, {&printing, &pacer});
    for (int copy = 1; copy <= 3; ++copy) output.add(solid(Qt::black), {}, copy == 3);
    EXPECT_TRUE(printing.jobs.empty());
    ASSERT_EQ(printing.rawJobs.size(), 2u);
    EXPECT_EQ(pacer.waits, (std::vector<int>{1000, 1000}));
    // The second row holds one label: its left cell black in the middle, its right white.
    const testing::DecodedFormat last = testing::decodeZpl(printing.rawJobs[1].document);
    EXPECT_EQ(last.formatDots, QSize(799, 159));
    EXPECT_TRUE(last.graphic.black(200, 80));
    EXPECT_FALSE(last.graphic.black(600, 80));
}

TEST(LanguageRows, ARefusedRowIsNotReportedAndStopsTheRun) {
    FakePrintingSystem printing({"Label printer"});
    RecordingPacer pacer;
    SheetOutput output(zplRun(1, 203), 40, {&printing, &pacer});
    printing.refuse = true;
    EXPECT_THROW(output.add(solid(Qt::black), {}, false), label::LabelError);
    EXPECT_TRUE(printing.rawJobs.empty());
    EXPECT_TRUE(pacer.waits.empty());
}

struct Refusal {
    const char* name;
    SheetRun run;
    QString message;
};

class LanguageRowsRefused : public ::testing::TestWithParam<Refusal> {};

// Refused when the output is made, before the first label.
TEST_P(LanguageRowsRefused, BeforeTheFirstLabel) {
    FakePrintingSystem printing({"Label printer"});
    try {
        SheetOutput output(GetParam().run, 40, {&printing});
        ADD_FAILURE() << "not refused";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(GetParam().message)) << error.what();
    }
}

SheetRun with(SheetRun run, void (*change)(SheetRun&)) {
    change(run);
    return run;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LanguageRowsRefused,
    ::testing::Values(
        // 4 x 400 mm at 600 dpi: 37,795 dots across.
        Refusal{"ZplRowWiderThan32000Dots",
                with(zplRun(4, 600), [](SheetRun& r) { r.layout.labelWidthMm = 400; }),
                QStringLiteral("37795 点，超出 ZPL 打印机最大的 32000 点")},
        // 1400 mm at 600 dpi: 33,070 dots down, past ZPL's ^LL.
        Refusal{"ZplLabelLongerThan32000Dots",
                with(zplRun(1, 600), [](SheetRun& r) { r.layout.labelHeightMm = 1400; }),
                QStringLiteral("标签长 33070 点，超出 ZPL 打印机最大的 32000 点")},
        Refusal{"TsplGapOverAnInch", with(zplRun(1, 203), [](SheetRun& r) {
                    r.printer.language.language = PrinterLanguage::Tspl;
                    r.layout.marginTopMm = 20;
                    r.layout.marginBottomMm = 10;
                }),
                QStringLiteral("30 毫米，超出 TSPL 打印机最大的 25.4 毫米")},
        // 3 x 1000 by 3000 mm at 600 dpi: 72,000 x 72,000 dots, 4.8 GB of page.
        Refusal{"TsplPageBeyondMemory", with(zplRun(3, 600), [](SheetRun& r) {
                    r.printer.language.language = PrinterLanguage::Tspl;
                    r.layout.labelWidthMm = 1000;
                    r.layout.labelHeightMm = 3000;
                }),
                QStringLiteral("打印页 72000 × 72000 点需要 4944 MB 内存，超出上限 256 MB")},
        Refusal{"A4InALanguage", with(zplRun(1, 203), [](SheetRun& r) {
                    r.layout.a4Sheet = true;
                    r.layout.sheetRows = r.layout.sheetColumns = 1;
                }),
                kA4NeedsDriverMessage}),
    [](const auto& info) { return std::string(info.param.name); });

// A row wider than the queue's media (3 x 40 mm on a 4-inch roll) is cut
// off by the printer, so it is refused before the first label whichever way
// it would go, naming both widths; nothing is sent.
TEST(LanguageRows, ARowWiderThanTheMediaIsRefusedInEveryLanguage) {
    for (const PrinterLanguage language : {PrinterLanguage::Driver, PrinterLanguage::Zpl, PrinterLanguage::Tspl}) {
        FakePrintingSystem printing({"Label printer"}, {{203, 203}, 10160});
        SheetRun run = with(zplRun(3, 203), [](SheetRun& r) { r.layout.labelWidthMm = 40; });
        run.printer.language.language = language;
        try {
            SheetOutput output(run, 40, {&printing});
            ADD_FAILURE() << "not refused in " << languageName(language).toStdString();
        } catch (const label::LabelError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("宽 120.0 毫米"))) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("纸张的宽度 101.6 毫米"))) << error.what();
        }
        EXPECT_TRUE(printing.jobs.empty());
        EXPECT_TRUE(printing.rawJobs.empty());
    }
    FakePrintingSystem printing({"Label printer"}, {{203, 203}, 10160});
    EXPECT_NO_THROW(SheetOutput(with(zplRun(2, 203), [](SheetRun& r) { r.layout.labelWidthMm = 50.8f; }), 40,
                                {&printing}));
}

// A 50 mm label centred on a 4-inch roll (101.6 mm): as many dots left of
// the row as right of it, to one dot, in the dots the printer uses for the
// format's width (TSPL: its whole dots a mm times SIZE's mm), and the row
// as wide as 50 mm at those dots.
struct CentringCase {
    PrinterLanguage language;
    int dpi;
    int formatDots;  // the printer's dots across the format
    int rowDots;     // 50 mm at those dots
};

class CentredRow : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentredRow, HasAsManyDotsEitherSide) {
    const CentringCase& c = GetParam();
    FakePrintingSystem printing({"Label printer"}, {{c.dpi, c.dpi}, 10160});
    SheetRun run = zplRun(1, c.dpi);
    run.printer.language.language = c.language;
    run.printer.cb_centerPrinter = true;
    SheetOutput(run, 40, {&printing}).add(solid(Qt::black), {}, true);
    ASSERT_EQ(printing.rawJobs.size(), 1u);
    const QByteArray& job = printing.rawJobs[0].document;
    const testing::DecodedFormat format =
        c.language == PrinterLanguage::Tspl ? testing::decodeTspl(job) : testing::decodeZpl(job);
    if (c.language == PrinterLanguage::Tspl) EXPECT_EQ(format.sizeMm, QStringLiteral("101.6 mm,20 mm"));
    else EXPECT_EQ(format.formatDots.width(), c.formatDots);
    const int left = format.origin.x();
    const int right = c.formatDots - (left + c.rowDots);
    EXPECT_LE(std::abs(left - right), 1) << left << " dots left, " << right << " right";
    EXPECT_EQ((c.rowDots + 7) / 8 * 8, format.graphic.width());
}

INSTANTIATE_TEST_SUITE_P(Printers, CentredRow, ::testing::Values(
    CentringCase{PrinterLanguage::Tspl, 300, 1219, 600},   // 101.6 x 12 = 1219.2
    CentringCase{PrinterLanguage::Tspl, 600, 2438, 1200},  // 101.6 x 24 = 2438.4
    CentringCase{PrinterLanguage::Tspl, 203, 812, 400},    // 101.6 x 8 = 812.8
    CentringCase{PrinterLanguage::Zpl, 600, 2400, 1181},
    CentringCase{PrinterLanguage::Zpl, 203, 812, 399}));

// TSPL takes rows wider than ZPL does; the format carries the width in mm.
TEST(LanguageRows, TsplHasNoZplWidthLimit) {
    FakePrintingSystem printing({"Label printer"});
    SheetRun run = with(zplRun(4, 600), [](SheetRun& r) { r.layout.labelWidthMm = 400; });
    run.printer.language.language = PrinterLanguage::Tspl;
    EXPECT_NO_THROW(SheetOutput(run, 40, {&printing}));
}

// Verification reads the labels back from the very dots the format carries:
// a label whose modules come out under two dots at the printer's resolution
// stops the row before its job; a readable one is sent.
TEST(LanguageRows, VerificationReadsTheDotsTheFormatCarries) {
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    const label::ComposedLabel made = *label::composeLabel("VERIFY-ZPL", settings, size, gap);
    for (const int labelWidthMm : {50, 4}) {
        FakePrintingSystem printing({"Label printer"});
        SheetRun run = zplRun(1, 203);
        run.layout.labelWidthMm = float(labelWidthMm);
        run.layout.labelHeightMm = labelWidthMm * 248.0f / 220;
        run.verifyPrinted = true;
        SheetOutput output(run, size.pictureWidthPx, {&printing});
        if (labelWidthMm == 50) {
            output.add(made, {}, true, 3);
            ASSERT_EQ(printing.rawJobs.size(), 1u);
            EXPECT_EQ(testing::qrCodesInDots(testing::dotsToImage(
                          testing::decodeZpl(printing.rawJobs[0].document).graphic)),
                      std::vector<std::string>{"VERIFY-ZPL"});
            continue;
        }
        try {
            output.add(made, {}, true, 3);
            ADD_FAILURE() << "a label that does not read back was sent";
        } catch (const label::LabelError& error) {
            EXPECT_TRUE(error.message().contains("第 3 个标签")) << error.what();
            EXPECT_TRUE(error.message().contains("（203 dpi）")) << error.what();
        }
        EXPECT_TRUE(printing.rawJobs.empty());
    }
}

}  // namespace
}  // namespace tervona::print
