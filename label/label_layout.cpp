#include "label/label_layout.h"

#include "label/extended_arithmetic.h"

namespace tervona::label {
namespace {

// The note's gap to the symbol grows with the note: a fifth of its height.
int noteSpacing(const LabelGeometry& g) { return truncToInt(kPointTwo * g.noteHeightPx); }

int half(int value) { return truncToInt(Extended(value) / 2); }

}  // namespace

QPoint symbolPosition(const LabelSettings& s, const LabelGeometry& g, int noteGapPx) {
    int x = g.centreOffsetPx;
    if (s.cb_showInfo == 1) x = g.borderPx;
    if (s.cb_showInfo == 2) x = g.pictureWidthPx - g.symbolWidthPx - g.borderPx;
    const int y = s.cb_pos == 1 ? g.borderPx + g.noteHeightPx + noteSpacing(g) + noteGapPx
                                : g.borderPx;
    return {x, y};
}

QPoint notePosition(const LabelSettings& s, const LabelGeometry& g, int noteGapPx) {
    const int W = g.pictureWidthPx, Sw = g.symbolWidthPx, Nw = g.noteWidthPx;
    const int B = g.borderPx, C = g.centreOffsetPx;
    const int column = s.cb_showInfo == 1 ? B : W - Sw - B;  // symbol's left edge with side text
    int x = 0;
    if (s.cb_showInfo == 0) {
        x = s.cb_align == 0 ? half(W - Nw) : s.cb_align == 1 ? C : W - Nw - C;
    } else {
        x = s.cb_align == 0 ? column + half(Sw - Nw) : s.cb_align == 1 ? column : column + Sw - Nw;
    }
    const int y = s.cb_pos == 1 ? B
                                : symbolPosition(s, g, noteGapPx).y() + g.symbolHeightPx +
                                      noteGapPx + noteSpacing(g);
    return {x, y};
}

QPoint sideTextPosition(const LabelSettings& s, const LabelGeometry& g, int line) {
    const int x = s.cb_showInfo == 2 ? g.borderPx : 2 * g.borderPx + g.symbolWidthPx;
    return {x, g.textMarginTopPx + line * g.linePitchPx};
}

LogoBox logoBox(const LabelSettings& s, const LabelGeometry& g, QPoint symbol) {
    const int Sw = g.symbolWidthPx, Sh = g.symbolHeightPx;
    LogoBox box;
    box.left = symbol.x() + truncToInt(kPointFour * Sw);
    box.right = s.cb_showInfo == 2 ? g.pictureWidthPx - g.borderPx - truncToInt(kPointFour * Sw)
                                   : symbol.x() + truncToInt(kPointSix * Sw);
    box.top = symbol.y() + truncToInt(kPointFour * Sh);
    box.bottom = symbol.y() + truncToInt(kPointSix * Sh);
    return box;
}

int logoFramePenWidth(int symbolWidthPx) { return roundHalfEven(Extended(symbolWidthPx) / 80); }

}  // namespace tervona::label
