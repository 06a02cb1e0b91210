// Label printer rows in the printer's own language through a real CUPS: a
// private cupsd whose raw queue keeps each job's bytes. The bytes are parsed
// back, the format's size and the graphic's place checked against the dots
// computed here by hand, and every label read back with zbar at the printer's
// resolution, its modules whole dots of nearly one size (the timing pattern).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <algorithm>

#include "print/sheet_output.h"
#include "tests/print/fake_printing_system.h"
#include "tests/print/label_format_decoder.h"
#include "tests/print/cups_label_test.h"
#include "tests/print/dot_measures.h"

namespace tervona::print {
namespace {

using Codes = std::vector<std::string>;

// Labels 50 x 20 mm, 3 mm left and right, 2 mm above and below.
struct RowCase {
    const char* name;
    PrinterLanguage language;
    int dpi;
    int columns;
    QSize formatDots;   // the paper's width and one label's length at dpi
    QPoint origin;      // Trunc(3 mm at dpi), 0 (TSPL: at the printer's dots a mm)
    int graphicWidth;   // Trunc((3 + columns x 50) mm at dpi) - origin
    const char* sizeMm; // TSPL's SIZE
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrinterLanguageCups : public testing::CupsLabelTest,
                            public ::testing::WithParamInterface<RowCase> {
protected:
    SheetRun run(const RowCase& c) const {
        SheetRun run;
        run.destination = label::Destination::Printer;
        run.layout.labelWidthMm = 50;
        run.layout.labelHeightMm = 20;
        run.layout.labelColumns = c.columns;
        run.layout.marginLeftMm = run.layout.marginRightMm = 3;
        run.layout.marginTopMm = run.layout.marginBottomMm = 2;
        run.printer.cb_printers = cups_->queue();
        run.printer.language = {c.language, c.dpi};
        return run;
    }
};

TEST_P(PrinterLanguageCups, RowIsOneFormatWhoseLabelsScanAtThePrintersDots) {
    const RowCase& c = GetParam();
    SheetOutput output(run(c), size_.pictureWidthPx, {&printing_});
    Codes contents;
    std::vector<int> modules;  // of each label's symbol across
    for (int column = 1; column <= c.columns; ++column) {
        contents.push_back("LANGUAGE-ROW-" + std::to_string(column));
        const label::ComposedLabel composed = label(QString::fromStdString(contents.back()));
        modules.push_back(composed.parts.symbol.width());
        output.add(composed, {}, column == c.columns);
    }
    const QStringList jobs = cups_->waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    const QByteArray bytes = fileBytes(jobs[0]);
    testing::DecodedFormat format;
    if (c.language == PrinterLanguage::Zpl) {
        ASSERT_NO_THROW(format = testing::decodeZpl(bytes)) << bytes.left(200).toStdString();
        EXPECT_EQ(format.formatDots, c.formatDots);
    } else {
        ASSERT_NO_THROW(format = testing::decodeTspl(bytes)) << bytes.left(200).toStdString();
        EXPECT_EQ(format.sizeMm, QString::fromLatin1(c.sizeMm));
        EXPECT_EQ(format.gapMm, QStringLiteral("4 mm,0 mm"));
    }
    EXPECT_TRUE(format.complete);
    EXPECT_EQ(format.quantity, 1);
    EXPECT_EQ(format.origin, c.origin);
    EXPECT_EQ(format.graphic.width(), (c.graphicWidth + 7) / 8 * 8);
    EXPECT_EQ(format.graphic.height(), c.formatDots.height());
    const QImage graphic = testing::dotsToImage(format.graphic);
    if (!qEnvironmentVariableIsEmpty("TERVONA_KEEP_PRINTS"))
        graphic.save(qEnvironmentVariable("TERVONA_KEEP_PRINTS") + "/" + c.name + ".png");
    for (int x = c.graphicWidth; x < graphic.width(); ++x)
        for (int y = 0; y < graphic.height(); ++y)
            ASSERT_FALSE(format.graphic.black(x, y)) << "a black dot right of the row at " << x;
    for (int column = 0; column < c.columns; ++column) {
        const int x0 = column * c.graphicWidth / c.columns;
        const int x1 = (column + 1) * c.graphicWidth / c.columns;
        const QImage cell = graphic.copy(x0, 0, x1 - x0, graphic.height());
        EXPECT_EQ(testing::qrCodesInDots(cell), Codes{contents[column]})
            << "label " << column + 1;
        const std::vector<int> runs = testing::timingModules(
            cell, testing::darkBounds(cell, cell.rect()), modules[column], true);
        ASSERT_GE(runs.size(), 5u) << "label " << column + 1;
        const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
        EXPECT_LE(*high - *low, 1) << "label " << column + 1 << ": modules of " << *low << " to "
                                   << *high << " dots";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrinterLanguageCups,
    ::testing::Values(
        RowCase{"ZplTwoColumnsAt203", PrinterLanguage::Zpl, 203, 2, {847, 159}, {23, 0}, 800, ""},
        RowCase{"ZplOneLabelAt203", PrinterLanguage::Zpl, 203, 1, {447, 159}, {23, 0}, 400, ""},
        RowCase{"ZplOneLabelAt600", PrinterLanguage::Zpl, 600, 1, {1322, 472}, {70, 0}, 1181, ""},
        // TSPL printers turn SIZE's mm into 12 dots a mm at 300 dpi, 8 at 203:
        // the graphic is placed at those dots too.
        RowCase{"TsplTwoColumnsAt300", PrinterLanguage::Tspl, 300, 2, {1272, 240}, {36, 0}, 1200,
                "106 mm,20 mm"},
        RowCase{"TsplOneLabelAt300", PrinterLanguage::Tspl, 300, 1, {672, 240}, {36, 0}, 600,
                "56 mm,20 mm"},
        RowCase{"TsplOneLabelAt203", PrinterLanguage::Tspl, 203, 1, {448, 160}, {24, 0}, 400,
                "56 mm,20 mm"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::print
