// Printing through CUPS's own Zebra ZPL driver (the driver most thermal label
// printers on Linux use) into a file: the driver's graphic is decoded dot by
// dot and every label on it is checked as the printer would print it.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "label/cjk_fonts.h"
#include "label/label_composer.h"
#include "label/label_font.h"
#include "label/print_sheet.h"
#include "print/dot_page.h"
#include "print/cups/cups_printing_system.h"
#include "print/sheet_output.h"
#include "tests/label/symbol_readers.h"
#include "tests/print/private_cups.h"
#include "tests/print/dot_measures.h"
#include "tests/print/zpl_graphic.h"

namespace tervona::print {
namespace {

using testing::dark;
using testing::darkBounds;
using testing::timingModules;

// The queue's default media: 4 x 5 in, 101.6 mm.
constexpr double kMediaWidthMm = 101.6;

struct ZplCase {
    const char* name;
    int dpi;
    int columns;
    bool centre;
};

class ZplPrinting : public testing::PrivateCupsTest, public ::testing::WithParamInterface<ZplCase> {
protected:
    static void SetUpTestSuite() {
        PrivateCupsTest::SetUpTestSuite();
        for (const int dpi : {203, 300}) queuesAdded_ &= cups_->addZplQueue(queue(dpi), dpi);
    }
    void SetUp() override {
        PrivateCupsTest::SetUp();
        ASSERT_TRUE(queuesAdded_) << "CUPS refused the ZPL queues";
        label::installCjkFontSubstitutions();
    }
    static QString queue(int dpi) { return QStringLiteral("Zebra_%1").arg(dpi); }
    static inline bool queuesAdded_ = true;
};

// Dark dots with no dark neighbour, as a share of all dark dots of `area`.
double isolatedShare(const QImage& page, const QRect& area, int* darkDots) {
    int isolated = 0;
    *darkDots = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!dark(page, x, y)) continue;
            ++*darkDots;
            bool neighbour = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && dark(page, x + dx, y + dy)) neighbour = true;
            if (!neighbour) ++isolated;
        }
    return *darkDots ? double(isolated) / *darkDots : 1.0;
}

std::vector<std::string> codesIn(const QImage& page, const QRect& area) {
    QImage padded(area.width() + 80, area.height() + 80, QImage::Format_RGB888);
    padded.fill(Qt::white);
    QPainter(&padded).drawImage(40, 40, page.copy(area));
    return label::testing::readQrCodes(padded);
}

// The default label (note on, 220 x 248 pixels) in 50 x 20 mm cells on a
// 4 x 5 in roll: the stretch shrinks it to about 0.64 at 203 dpi.
TEST_P(ZplPrinting, EachLabelOnTheDriversDotsScansWithEvenModulesReadableNoteAndItsOffset) {
    const ZplCase& c = GetParam();
    label::LabelSettings settings;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size =
        label::GetSingleLableSize(settings, label::measureNote(settings));
    SheetRun run;
    run.destination = label::Destination::Printer;
    run.layout.labelWidthMm = 50;
    run.layout.labelHeightMm = 20;
    run.layout.labelColumns = c.columns;
    run.layout.marginLeftMm = run.layout.marginRightMm = 0;
    run.layout.marginTopMm = run.layout.marginBottomMm = 0;
    run.printer.cb_printers = queue(c.dpi);
    run.printer.cb_centerPrinter = c.centre;
    CupsPrintingSystem printing;
    SheetOutput output(run, size.pictureWidthPx, {&printing});
    std::vector<label::ComposedLabel> labels;
    for (int k = 0; k < c.columns; ++k) {
        const QString content = QStringLiteral("ZPL-%1-%2").arg(c.dpi).arg(k + 1);
        labels.push_back(*label::composeLabel(content, settings, size, gap));
        output.add(labels.back(), {}, k + 1 == c.columns);
    }
    const QImage page = testing::zplGraphic(cups_->takeZplJob(queue(c.dpi)));
    ASSERT_FALSE(page.isNull()) << "no ~DG graphic in the job";
    EXPECT_GE(page.width(), int(4 * c.dpi)) << "the page is as wide as the 4 in roll";

    // x0 = (Pw - S) / 2 + marginLeftMm when centred on the wider roll, unrounded.
    const int rowMm = 50 * c.columns;
    const double x0 = c.centre ? (kMediaWidthMm - rowMm) / 2.0 : 0;
    const QRect rowDots = label::stripTargetRect(run.layout, x0, {c.dpi, c.dpi});
    EXPECT_EQ(rowDots.left(), label::millimetresToDots(x0, c.dpi));
    const QSize sheetPx = label::printSheetSize(run.layout, size.pictureWidthPx);
    // Down the paper CUPS's PDF rasteriser makes a page a few dots shorter
    // or longer than ours and moves it by a few dots; across, both start at
    // the paper's edge. The symbol's height is still ours to one dot.
    constexpr int kRasterShiftDots = 6;
    for (int k = 0; k < c.columns; ++k) {
        const label::ComposedLabel& made = labels[k];
        SCOPED_TRACE("label " + std::to_string(k + 1));
        const QRect cell = label::fitIntoCell(QPoint(k * size.pictureWidthPx, 0), size.pictureWidthPx,
                                              size.pictureHeightPx, run.layout);
        const QRect labelDots = cellInDots(cell, sheetPx, rowDots);
        EXPECT_EQ(codesIn(page, labelDots.adjusted(0, -kRasterShiftDots, 0, kRasterShiftDots)),
                  std::vector<std::string>{QStringLiteral("ZPL-%1-%2").arg(c.dpi).arg(k + 1).toStdString()});

        // The symbol where the stretch of the saved picture puts its corner,
        // within one dot, square: both sides the shorter of the stretched ones.
        const double scaleX = double(labelDots.width()) / size.pictureWidthPx;
        const double scaleY = double(labelDots.height()) / size.pictureHeightPx;
        const double side = std::min(made.symbolBox.width() * scaleX, made.symbolBox.height() * scaleY);
        const QRectF stretched(labelDots.left() + made.symbolBox.left() * scaleX,
                               labelDots.top() + made.symbolBox.top() * scaleY, side, side);
        const QRect symbol = darkBounds(
            page, stretched.toAlignedRect().adjusted(-2, -kRasterShiftDots, 2, kRasterShiftDots));
        EXPECT_NEAR(symbol.left(), stretched.left(), 1.0);
        EXPECT_NEAR(symbol.right() + 1, stretched.right(), 1.0);
        EXPECT_NEAR(symbol.height(), stretched.height(), 1.0);
        EXPECT_NEAR(symbol.top(), stretched.top(), kRasterShiftDots);

        // Module widths along both timing patterns differ by one dot at most.
        const int modules = made.parts.symbol.width();
        for (const bool across : {true, false}) {
            const std::vector<int> widths = timingModules(page, symbol, modules, across);
            ASSERT_EQ(int(widths.size()), modules - 14) << (across ? "row 6" : "column 6");
            const auto [least, most] = std::minmax_element(widths.begin(), widths.end());
            EXPECT_LE(*most - *least, 1) << (across ? "across" : "down");
        }
        // The module grid read back from the dots is the grid we encoded.
        EXPECT_EQ(testing::modulesDiffering(page, symbol, made.parts.symbol), 0);

        // The note below the symbol is text drawn at this size: strokes, not
        // the scattered dots of a shrunk picture.
        const QRect note(labelDots.left(), symbol.bottom() + 2, labelDots.width(),
                         labelDots.bottom() - stretched.bottom() - 1);
        int noteDots = 0;
        const double isolated = isolatedShare(page, note, &noteDots);
        EXPECT_GE(noteDots, 40);
        EXPECT_LT(isolated, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, ZplPrinting, ::testing::Values(
    ZplCase{"dpi203_single_centred", 203, 1, true},
    ZplCase{"dpi203_two_columns_centred", 203, 2, true},
    ZplCase{"dpi203_single_at_the_left", 203, 1, false},
    ZplCase{"dpi300_single_centred", 300, 1, true},
    ZplCase{"dpi300_two_columns_centred", 300, 2, true},
    ZplCase{"dpi300_single_at_the_left", 300, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::print
