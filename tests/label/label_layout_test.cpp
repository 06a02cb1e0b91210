/*
 * Checks the pure position arithmetic of a label: where the symbol, the note, the side-text lines
 * and the logo box land, and the logo frame's pen width. Every test starts from one fixed geometry
 * and varies only the layout choices, so each expected point can be traced by hand from the
 * border, centre offset, note height, margins and pitch.
 */
#include "label/label_layout.h"

#include <gtest/gtest.h>

namespace tervona::label {
namespace {

// Picture 221 x 248, symbol 200, note 60 x 15, border 11, centre offset 10, gap 10.
LabelGeometry geometry() {
    LabelGeometry g;
    g.pictureWidthPx = 221;
    g.pictureHeightPx = 248;
    g.symbolWidthPx = g.symbolHeightPx = 200;
    g.noteWidthPx = 60;
    g.noteHeightPx = 15;
    g.borderPx = 11;
    g.centreOffsetPx = 10;
    g.textMarginTopPx = 20;
    g.linePitchPx = 30;
    return g;
}

// Integers are cast straight into the layout enums: side text 1 puts the text right of the symbol
// and 2 left of it, note position 0 is below and 1 above, and alignment 0, 1 and 2 are centred,
// left and right.
LabelSettings layout(int showInfo, int pos, int align = 1) {
    LabelSettings s;
    s.cb_showInfo = SideText(showInfo);
    s.cb_pos = NotePosition(pos);
    s.cb_align = NoteAlignment(align);
    return s;
}

// The gap between symbol and note, which enters every y taken below or past the note.
constexpr int kGap = 10;

TEST(SymbolBox, PositionBySideTextAndNotePosition) {
    // D = Trunc(0.2 x 15) = 3; with the note above, ys = 11 + 15 + 3 + 10 = 39.
    const struct {
        int showInfo, pos;
        QPoint at;
    } cases[] = {{0, 0, {10, 11}}, {1, 0, {11, 11}}, {2, 0, {10, 11}},
                 {0, 1, {10, 39}}, {1, 1, {11, 39}}, {2, 1, {10, 39}}};
    // The x is the centre offset 10 with no side text, the border 11 with side text right, and W -
    // Sw - B = 221 - 200 - 11 = 10 with side text left.
    for (const auto& c : cases)
        EXPECT_EQ(symbolPosition(layout(c.showInfo, c.pos), geometry(), kGap), c.at)
            << "showInfo " << c.showInfo << " pos " << c.pos;
}

TEST(SymbolBox, SideTextLeftPutsTheSymbolAgainstTheRightBorder) {
    LabelGeometry g = geometry();
    g.pictureWidthPx = 400;
    EXPECT_EQ(symbolPosition(layout(2, 0), g, kGap), QPoint(189, 11));  // 400 - 200 - 11
}

TEST(NotePosition, AlignmentPerSideTextLayout) {
    LabelGeometry g = geometry();
    g.pictureWidthPx = 400;
    // A centre offset of 100 makes (400 - 200) / 2 the centred symbol's x, so left alignment
    // without side text starts the note at 100.
    g.centreOffsetPx = 100;
    // Below the symbol: yn = 11 + 200 + 10 + 3 = 224.
    const struct {
        int showInfo, align, x;
    } cases[] = {
        {0, 0, 170}, {0, 1, 100}, {0, 2, 240},  // (400-60)/2, C, W-Nw-C
        {1, 0, 81},  {1, 1, 11},  {1, 2, 151},  // B+(Sw-Nw)/2, B, B+Sw-Nw
        {2, 0, 259}, {2, 1, 189}, {2, 2, 329},  // W-Sw-B+(Sw-Nw)/2, W-Sw-B, W-Nw-B
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notePosition(layout(c.showInfo, 0, c.align), g, kGap), QPoint(c.x, 224))
            << "showInfo " << c.showInfo << " align " << c.align;
        // With the note above the symbol, every layout puts its top on the border, at y 11.
        EXPECT_EQ(notePosition(layout(c.showInfo, 1, c.align), g, kGap), QPoint(c.x, 11));
    }
}

TEST(NotePosition, RightAlignedNoteEndsOnePixelPastAnOddCentredSymbol) {
    // W - Sw = 21: C = 10, the symbol ends at 210, the note at 221 - 10 = 211.
    const QPoint at = notePosition(layout(0, 0, 2), geometry(), kGap);
    // The note's right edge is W - Nw - C, but the symbol's is C + Sw = 210, so the odd leftover
    // pixel falls on the note's side.
    EXPECT_EQ(at.x() + 60, 211);
}

TEST(SideText, LinesStartBesideTheSymbolAtTheirPitch) {
    const LabelGeometry g = geometry();
    EXPECT_EQ(sideTextPosition(layout(1, 0), g, 0), QPoint(222, 20));  // 2 x 11 + 200
    EXPECT_EQ(sideTextPosition(layout(1, 0), g, 2), QPoint(222, 80));
    EXPECT_EQ(sideTextPosition(layout(2, 0), g, 1), QPoint(11, 50));
}

TEST(LogoBox, MiddleFifthOfTheSymbol) {
    LabelGeometry g = geometry();
    g.symbolWidthPx = 203;
    g.symbolHeightPx = 197;
    g.pictureWidthPx = 400;
    const QPoint symbol(10, 11);
    // 0.4 x 203 = 81.2, 0.6 x 203 = 121.8; 0.4 x 197 = 78.8, 0.6 x 197 = 118.2.
    EXPECT_EQ(logoBox(layout(0, 0), g, symbol), (LogoBox{91, 89, 131, 129}));
    // Fractions are dropped after adding the symbol's point: 10 + 81.2 gives 91, and 11 + 118.2
    // gives 129.
    EXPECT_EQ(logoBox(layout(1, 0), g, symbol), (LogoBox{91, 89, 131, 129}));
    // Side text left: the right edge is measured back from W - B = 389.
    EXPECT_EQ(logoBox(layout(2, 0), g, QPoint(186, 11)), (LogoBox{267, 89, 308, 129}));
}

// The width is the symbol width / 80: 39 gives 0.4875, which rounds to 0.
TEST(LogoFrame, PenWidthRoundsHalfToEven) {
    EXPECT_EQ(logoFramePenWidth(79), 1);   // 0.9875
    EXPECT_EQ(logoFramePenWidth(200), 2);  // 2.5
    EXPECT_EQ(logoFramePenWidth(280), 4);  // 3.5
    EXPECT_EQ(logoFramePenWidth(39), 0);   // drawn as one pixel
}

}  // namespace
}  // namespace tervona::label
