// The layout drawn: where symbol, note and logo land in the picture's pixels.
#include "label/label_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include "label/label_composer.h"
#include "label/label_font.h"
#include "label/label_geometry.h"
#include "label/label_layout.h"
#include "tests/label/label_pixels.h"

namespace tervona::label {
namespace {

using testing::boundsOf;
using testing::inkBounds;

constexpr QRgb kRed = qRgb(200, 30, 40);

// A symbol that is dark all over, so the symbol box shows as one block.
encode::ModuleBitmap solidSymbol() {
    encode::ModuleBitmap bitmap(1, 1);
    bitmap.setDark(0, 0, true);
    return bitmap;
}

LabelGeometry geometry(int width, int height, int symbol, int noteHeight, int border, int centre) {
    LabelGeometry g;
    g.pictureWidthPx = width;
    g.pictureHeightPx = height;
    g.symbolWidthPx = g.symbolHeightPx = symbol;
    g.noteHeightPx = noteHeight;
    g.borderPx = border;
    g.centreOffsetPx = centre;
    return g;
}

TEST(SymbolBoxPixels, EveryLayoutPutsTheBoxWhereItBelongs) {
    // Picture 400 x 300, symbol 200, note room 15 (note text empty, so no ink), gap 10.
    const struct {
        int showInfo, pos;
        QRect box;
    } cases[] = {{0, 0, {100, 37, 200, 200}}, {1, 0, {37, 37, 200, 200}}, {2, 0, {163, 37, 200, 200}},
                 {0, 1, {100, 65, 200, 200}}, {1, 1, {37, 65, 200, 200}}, {2, 1, {163, 65, 200, 200}}};
    for (const auto& c : cases) {
        LabelSettings s;
        s.cb_showInfo = SideText(c.showInfo);
        s.cb_pos = NotePosition(c.pos);
        s.edt_note = "";
        s.paletteColour = {200, 30, 40};
        const QImage image = paintLabel({solidSymbol(), {}, {}}, s, geometry(400, 300, 200, 15, 37, 100), 10);
        EXPECT_EQ(inkBounds(image), c.box) << "showInfo " << c.showInfo << " pos " << c.pos;
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        EXPECT_EQ(image.size(), QSize(400, 300));
    }
}

// Labels after the first take their note from the note drawn once: drawing
// it again over the label (its cell filled white, then the text) must change
// no pixel, whatever the note's place, text and colour.
TEST(NotePixels, TheNoteStampedIntoALabelIsTheNoteDrawn) {
    const struct {
        int pos;
        QString note;
        PaletteColour colour;
    } cases[] = {{0, QStringLiteral("文件名，内容概述等"), {0, 0, 0}},
                 {1, QStringLiteral("文件名，内容概述等"), {0, 0, 0}},
                 {0, QStringLiteral("Ag|jy 0123"), {200, 30, 40}},
                 {1, QStringLiteral("第二个 note"), {20, 90, 200}}};
    for (const auto& c : cases) {
        LabelSettings s;
        s.cb_pos = NotePosition(c.pos);
        s.edt_note = c.note;
        s.paletteColour = c.colour;
        const LabelGeometry g = geometry(300, 260, 200, 20, 10, 50);
        for (int label = 1; label <= 2; ++label) {
            const QImage image = paintLabel({solidSymbol(), {}, {}}, s, g, 6);
            QImage drawnAgain = image.copy();
            {
                QPainter painter(&drawnAgain);
                painter.setFont(labelFont(s));
                painter.setPen(QColor(qRgb(c.colour.red, c.colour.green, c.colour.blue)));
                const QFontMetrics metrics = painter.fontMetrics();
                const QPoint at = notePosition(s, g, 6);
                painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(c.note), metrics.height())), Qt::white);
                painter.drawText(at + QPoint(0, metrics.ascent()), c.note);
            }
            EXPECT_EQ(drawnAgain, image) << c.note.toStdString() << " pos " << c.pos << " label " << label;
            EXPECT_NE(inkBounds(image), QRect(g.borderPx + 50, 0, 200, 200)) << "the note left no ink";
        }
    }
}

TEST(Recolouring, DarkModulesTakeThePaletteColourAndLightOnesStayWhite) {
    encode::ModuleBitmap checker(2, 2);
    checker.setDark(0, 0, true);
    checker.setDark(1, 1, true);
    LabelSettings s;
    s.cb_note = false;
    s.paletteColour = {200, 30, 40};
    const QImage image = paintLabel({checker, {}, {}}, s, geometry(100, 100, 80, 0, 10, 10), 0);
    // Nearest-neighbour stretch: each module becomes a 40 x 40 block.
    EXPECT_EQ(boundsOf(image, kRed, QRect(10, 10, 40, 40)), QRect(10, 10, 40, 40));
    EXPECT_EQ(boundsOf(image, kRed, QRect(50, 50, 40, 40)), QRect(50, 50, 40, 40));
    EXPECT_TRUE(testing::allWhite(image, QRect(50, 10, 40, 40)));
    EXPECT_TRUE(testing::allWhite(image, QRect(10, 50, 40, 40)));
    EXPECT_EQ(inkBounds(image), QRect(10, 10, 80, 80));
}

TEST(Recolouring, UnevenStretchKeepsEveryModule) {
    // 21 modules into 200 pixels: widths of 9 and 10, none lost.
    encode::ModuleBitmap stripes(21, 1);
    for (int x = 0; x < 21; x += 2) stripes.setDark(x, 0, true);
    QImage image(200, 1, QImage::Format_RGB888);
    image.fill(Qt::white);
    drawSymbol(image, stripes, QRect(0, 0, 200, 1), qRgb(0, 0, 0));
    int runs = 0;
    for (int x = 0; x < 200; ++x)
        if (qRed(image.pixel(x, 0)) == 0 && (x == 0 || qRed(image.pixel(x - 1, 0)) != 0)) ++runs;
    EXPECT_EQ(runs, 11);
}

TEST(NotePixels, AlignmentMovesTheNoteAlongTheSymbolColumn) {
    LabelSettings s;
    s.edt_note = QStringLiteral("  备注 Note  ");
    s.cb_size = "12";
    const TextExtent note = measureNote(s);
    ASSERT_GT(note.width, 20);
    LabelGeometry g = geometry(400, 300, 200, note.height, 30, 100);
    g.noteWidthPx = note.width;
    for (int showInfo : {0, 1, 2}) {
        for (int align : {0, 1, 2}) {
            s.cb_showInfo = SideText(showInfo);
            s.cb_align = NoteAlignment(align);
            const QImage image = paintLabel({encode::ModuleBitmap{}, {}, {}}, s, g, 10);
            const QPoint at = notePosition(s, g, 10);
            const QRect cell(at, QSize(note.width, note.height));
            const QRect ink = inkBounds(image);
            EXPECT_TRUE(cell.contains(ink)) << showInfo << align;
            EXPECT_LE(ink.left() - cell.left(), 3) << showInfo << align;  // trimmed: no leading blanks
            EXPECT_EQ(at.y(), 30 + 200 + 10 + note.height / 5);
        }
    }
}

TEST(NotePixels, TheNoteCellIsOpaqueWhiteOverTheSymbol) {
    LabelSettings s;
    s.edt_note = "NOTE";
    const TextExtent note = measureNote(s);
    LabelGeometry g = geometry(100, 100, 100, note.height, 0, 0);
    g.noteWidthPx = note.width;
    // A negative gap pulls the note up into the symbol, which is drawn before it.
    const int gap = -50;
    const QImage image = paintLabel({solidSymbol(), {}, {}}, s, g, gap);
    const QRect cell(notePosition(s, g, gap), QSize(note.width, note.height));
    ASSERT_TRUE(image.rect().contains(cell));
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_FALSE(boundsOf(image, white, cell).isEmpty());
    EXPECT_TRUE(cell.contains(boundsOf(image, white)));
}

struct FrameCase {
    int symbolWidth;
    int penWidth;
    int redFrom;  // first red column after the box's left edge
    int redTo;    // last red column before the box's right edge
};

class LogoFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(LogoFrame, WhiteFrameOfTheRoundedPenWidthAroundTheLogo) {
    const FrameCase c = GetParam();
    LabelSettings s;
    s.cb_note = false;
    QImage logo(7, 5, QImage::Format_RGB888);
    logo.fill(QColor(kRed));
    const int side = c.symbolWidth + 40;
    const LabelGeometry g = geometry(side, side, c.symbolWidth, 0, 20, 20);
    const QImage image = paintLabel({solidSymbol(), {}, logo}, s, g, 0);
    const LogoBox box = logoBox(s, g, QPoint(20, 20));
    // Along the box's middle row: black symbol, a white run as wide as the pen, red logo.
    const int y = (box.top + box.bottom) / 2;
    int x = box.left - 8;
    while (image.pixel(x, y) == qRgb(0, 0, 0)) ++x;
    int white = 0;
    while (image.pixel(x + white, y) == qRgb(255, 255, 255)) ++white;
    EXPECT_EQ(white, c.penWidth);
    EXPECT_EQ(image.pixel(x + white, y), kRed);
    // The logo fills the box inside the frame, which is centred on the outline.
    const QRect outline(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
    EXPECT_EQ(boundsOf(image, kRed, outline),
              QRect(QPoint(box.left + c.redFrom, box.top + c.redFrom),
                    QPoint(box.right - c.redTo, box.bottom - c.redTo)));
}

// Pen widths Round(0.9875) = 1, Round(2.5) = 2, Round(3.5) = 4.
INSTANTIATE_TEST_SUITE_P(SymbolWidths, LogoFrame,
                         ::testing::Values(FrameCase{79, 1, 1, 1}, FrameCase{200, 2, 1, 2},
                                           FrameCase{280, 4, 2, 3}));

}  // namespace
}  // namespace tervona::label

namespace tervona::label {
namespace {

// A label composed again for a printer's cell is rarely scaled alike across
// and down (a 49 x 20 mm cell at 600 dpi stretches the default label by
// 0.996 across and 1.017 down): its square symbol still gets as many dots
// across as down, painted where symbolBoxAtSize says.
TEST(SymbolAtSize, ASquareSymbolStaysSquareOnACellOfOtherProportions) {
    LabelSettings settings;
    const int gap = prepareNoteGap(settings);
    const LabelGeometry size = GetSingleLableSize(settings, measureNote(settings));
    const ComposedLabel made = *composeLabel("SQUARE-AT-DOTS", settings, size, gap);
    ASSERT_EQ(made.symbolBox.width(), made.symbolBox.height());
    for (const QSize cell : {QSize(219, 252), QSize(157, 159), QSize(1157, 472), QSize(400, 300)}) {
        const QRect box = symbolBoxAtSize(made, cell);
        EXPECT_EQ(box.width(), box.height()) << cell.width() << " x " << cell.height();
        const QImage picture = composeAtSize(made, cell);
        QRect dark;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (box.adjusted(-2, -2, 2, 2).contains(x, y) && qGray(picture.pixel(x, y)) < 128)
                    dark |= QRect(x, y, 1, 1);
        EXPECT_EQ(dark, box) << cell.width() << " x " << cell.height();
    }
}

}  // namespace
}  // namespace tervona::label
