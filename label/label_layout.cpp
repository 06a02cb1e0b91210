/*
 * Computes the top-left corners of a label's symbol, note and side-text lines, and the logo box,
 * from its settings and pixel geometry. symbolLeft picks the symbol's column from the side-text
 * choice and is shared by the symbol and the note. The note's place below the symbol is derived
 * from symbolPosition, so the two move together.
 */
#include "label/label_layout.h"

#include "label/extended_arithmetic.h"

namespace tervona::label {
namespace {

// The note's gap to the symbol grows with the note: a fifth of its height.
int noteSpacing(const LabelGeometry& g) { return truncToInt(kPointTwo * g.noteHeightPx); }

// Halves through Extended and truncates, so an odd width drops its half pixel: 21 gives 10.
int half(int value) { return truncToInt(Extended(value) / 2); }

bool noteAbove(const LabelSettings& s) { return s.cb_pos == NotePosition::AboveSymbol; }

// The symbol's left edge.
int symbolLeft(const LabelSettings& s, const LabelGeometry& g) {
    switch (s.cb_showInfo) {
    case SideText::None: return g.centreOffsetPx;
    case SideText::RightOfSymbol: return g.borderPx;
    case SideText::LeftOfSymbol: return g.pictureWidthPx - g.symbolWidthPx - g.borderPx;
    }
    // Reached only for a value outside the three choices, and falls back to the centred column.
    return g.centreOffsetPx;
}

}  // namespace

QPoint symbolPosition(const LabelSettings& s, const LabelGeometry& g, int noteGapPx) {
    // With the note above, the symbol starts below the border, the note's height, its spacing and
    // the gap.
    const int y = noteAbove(s) ? g.borderPx + g.noteHeightPx + noteSpacing(g) + noteGapPx : g.borderPx;
    return {symbolLeft(s, g), y};
}

QPoint notePosition(const LabelSettings& s, const LabelGeometry& g, int noteGapPx) {
    const int W = g.pictureWidthPx, Sw = g.symbolWidthPx, Nw = g.noteWidthPx;
    const int B = g.borderPx, C = g.centreOffsetPx;
    const int column = symbolLeft(s, g);
    // Without side text the note lines up with the picture, else with the symbol.
    const bool inPicture = s.cb_showInfo == SideText::None;
    int x = 0;
    switch (s.cb_align) {
    case NoteAlignment::Centre: x = inPicture ? half(W - Nw) : column + half(Sw - Nw); break;
    case NoteAlignment::Left: x = inPicture ? C : column; break;
    case NoteAlignment::Right: x = inPicture ? W - Nw - C : column + Sw - Nw; break;
    }
    // Below the symbol, the note starts after the symbol's bottom plus the same gap and spacing
    // used in the other order.
    const int y = noteAbove(s) ? B
                               : symbolPosition(s, g, noteGapPx).y() + g.symbolHeightPx + noteGapPx +
                                     noteSpacing(g);
    return {x, y};
}

QPoint sideTextPosition(const LabelSettings& s, const LabelGeometry& g, int line) {
    // Text right of the symbol leaves one border before the symbol and one between it and the
    // text.
    const int x = s.cb_showInfo == SideText::LeftOfSymbol ? g.borderPx : 2 * g.borderPx + g.symbolWidthPx;
    return {x, g.textMarginTopPx + line * g.linePitchPx};
}

LogoBox logoBox(const LabelSettings& s, const LabelGeometry& g, QPoint symbol) {
    const int Sw = g.symbolWidthPx, Sh = g.symbolHeightPx;
    LogoBox box;
    box.left = symbol.x() + truncToInt(kPointFour * Sw);
    // With text on the left the symbol sits against the right border, so this edge is measured
    // back from the picture's right side.
    box.right = s.cb_showInfo == SideText::LeftOfSymbol
                    ? g.pictureWidthPx - g.borderPx - truncToInt(kPointFour * Sw)
                    : symbol.x() + truncToInt(kPointSix * Sw);
    box.top = symbol.y() + truncToInt(kPointFour * Sh);
    box.bottom = symbol.y() + truncToInt(kPointSix * Sh);
    return box;
}

// Rounded half to even: a 200-pixel symbol gives 2.5, so 2, and any width up to 40 pixels gives 0.
int logoFramePenWidth(int symbolWidthPx) { return roundHalfEven(Extended(symbolWidthPx) / 80); }

}  // namespace tervona::label
