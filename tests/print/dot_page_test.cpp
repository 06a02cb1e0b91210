// The printer-dot page: each label composed again at the size the stretch
// gives it, its symbol painted from the module grid.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>

#include "label/cjk_fonts.h"
#include "label/label_font.h"
#include "print/dot_page.h"
#include "tests/label/symbol_readers.h"
#include "tests/print/dot_measures.h"

namespace tervona::print {
namespace {

struct ScaleCase {
    const char* name;
    QSize dots;  // the label's rectangle on the page
};

class DotPageScale : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override { label::installCjkFontSubstitutions(); }
};

// Shrunk (the default label in a 50 x 20 mm cell at 203 dpi), enlarged, and
// stretched unevenly: the symbol sits where the stretch of the saved picture
// puts its corner (one dot), square, its modules differ by one dot at most,
// and it reads back.
TEST_P(DotPageScale, SymbolFromItsModuleGridWhereTheStretchPutsIt) {
    label::LabelSettings settings;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    const label::ComposedLabel made = *label::composeLabel("DOT-PAGE", settings, size, gap);
    const QSize picture = made.image.size();
    const QRect labelDots(QPoint(17, 9), GetParam().dots);
    const QImage page = drawDotPage({{made, QRect(QPoint(0, 0), picture)}}, picture,
                                    {{203, 203}, labelDots.size() + QSize(40, 20), labelDots, true});
    const double sx = double(labelDots.width()) / picture.width();
    const double sy = double(labelDots.height()) / picture.height();
    // The square symbol stays square: both sides the shorter of the stretched ones.
    const double side = std::min(made.symbolBox.width() * sx, made.symbolBox.height() * sy);
    const QRectF stretched(labelDots.left() + made.symbolBox.left() * sx,
                           labelDots.top() + made.symbolBox.top() * sy, side, side);
    const QRect symbol = testing::darkBounds(page, stretched.toAlignedRect().adjusted(-2, -2, 2, 2));
    EXPECT_NEAR(symbol.left(), stretched.left(), 1.0);
    EXPECT_NEAR(symbol.top(), stretched.top(), 1.0);
    EXPECT_NEAR(symbol.right() + 1, stretched.right(), 1.0);
    EXPECT_NEAR(symbol.bottom() + 1, stretched.bottom(), 1.0);
    const int modules = made.parts.symbol.width();
    for (const bool across : {true, false}) {
        const std::vector<int> widths = testing::timingModules(page, symbol, modules, across);
        ASSERT_EQ(int(widths.size()), modules - 14);
        const auto [least, most] = std::minmax_element(widths.begin(), widths.end());
        EXPECT_LE(*most - *least, 1);
    }
    EXPECT_EQ(testing::modulesDiffering(page, symbol, made.parts.symbol), 0);
    EXPECT_EQ(label::testing::readQrCodes(page), std::vector<std::string>{"DOT-PAGE"});
}

INSTANTIATE_TEST_SUITE_P(Scales, DotPageScale, ::testing::Values(
    ScaleCase{"shrunk_into_a_50_by_20_mm_cell", QSize(141, 159)},
    ScaleCase{"enlarged", QSize(573, 646)},
    ScaleCase{"stretched_unevenly", QSize(300, 240)}),
    [](const auto& info) { return std::string(info.param.name); });

// At the label's own size the composition is the saved picture, pixel for pixel.
TEST(DotPage, OwnSizeIsTheSavedPicture) {
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    settings.cb_showInfo = label::SideText::RightOfSymbol;
    settings.edt_all_w = "400";
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    const label::ComposedLabel made = *label::composeLabel("SAVED\nPICTURE", settings, size, gap);
    EXPECT_EQ(label::composeAtSize(made, made.image.size()), made.image);
}

// A monochrome printer: the threshold at half brightness, no other shades.
TEST(DotPage, ThresholdAtHalfBrightness) {
    QImage grey(4, 1, QImage::Format_RGB888);
    const int levels[] = {0, 127, 128, 255};
    for (int x = 0; x < 4; ++x) grey.setPixelColor(x, 0, QColor(levels[x], levels[x], levels[x]));
    const QImage bw = thresholdToBlackAndWhite(grey);
    EXPECT_EQ(bw.format(), QImage::Format_Grayscale8);
    const int expected[] = {0, 0, 255, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qGray(bw.pixel(x, 0)), expected[x]) << x;
}

// A black-and-white page is the colour page through the threshold, dot for
// dot, though only its labels' cells are thresholded: two labels in colour
// with note and side text, one running off the page's right edge.
TEST(DotPage, BlackAndWhitePageIsTheColourPageThroughTheThreshold) {
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    settings.paletteColour = {30, 90, 160};
    settings.cb_showInfo = label::SideText::RightOfSymbol;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    const label::ComposedLabel made = *label::composeLabel("THRESHOLD\nONE", settings, size, gap);
    const QSize picture = made.image.size();
    const std::vector<SheetLabel> labels = {{made, QRect(QPoint(0, 0), picture), 1},
                                            {made, QRect(QPoint(picture.width(), 0), picture), 2}};
    const QSize sheet(2 * picture.width(), picture.height());
    DotPageFrame frame{{203, 203}, QSize(380, 190), QRect(QPoint(12, 7), QSize(400, 170)), false};
    const QImage colour = drawDotPage(labels, sheet, frame);
    frame.monochrome = true;
    const QImage blackAndWhite = drawDotPage(labels, sheet, frame);
    EXPECT_EQ(blackAndWhite.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(blackAndWhite, thresholdToBlackAndWhite(colour));
}

// A cell's edges land on whole dots by the stretch of the sheet into its rectangle.
TEST(DotPage, CellEdgesMappedToTheNearestDot) {
    EXPECT_EQ(cellInDots(QRect(71, 0, 78, 88), QSize(220, 88), QRect(207, 0, 400, 159)),
              QRect(336, 0, 142, 159));
    EXPECT_EQ(cellInDots(QRect(0, 0, 220, 88), QSize(440, 88), QRect(8, 0, 799, 159)),
              QRect(8, 0, 400, 159));
}

}  // namespace
}  // namespace tervona::print
