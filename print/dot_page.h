#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

#include "label/label_composer.h"
#include "label/print_arithmetic.h"

namespace tervona::print {

// One label of a row or sheet and the rectangle the sheet picture gives it
// (fitIntoCell, in sheet pixels).
struct SheetLabel {
    label::ComposedLabel label;  // its picture is not needed: it is composed again
    QRect cell;
    int itemNumber = 0;          // in the run, from 1; 0 for a single print
};

// A printer's page of one job in its own dots: how large, and where the row
// or sheet picture goes on it (stripTargetRect, sheetTargetRect).
struct DotPageFrame {
    label::Resolution resolution;
    QSize pageDots;    // the whole page, width across the paper, length down
    QRect sheetDots;   // the row's or sheet's rectangle, right and bottom outside
    bool monochrome = false;  // the printer prints black and white only
};

// The most memory one job's page may take at one pixel per dot: a run asks
// it before its first label, instead of finding out from the system
// (which may promise far more than it has) half way.
inline constexpr qint64 kMaxPageBytes = qint64(256) << 20;

// Throws label::LabelError naming the page's dots when a page of `dots` at
// `bytesPerDot` is beyond kMaxPageBytes.
void requirePageFits(QSize dots, int bytesPerDot);

// The page of one job at one pixel per printer dot: white, each label
// composed again at the size the stretch of the sheet picture into
// `sheetDots` gives it (text rendered at that size, modules painted from
// the module grid, so widths differ by one dot at most) and placed at whole
// dots. A monochrome printer gets black and white by the threshold at half
// brightness, never by dithering. RGB888, or Grayscale8 holding only 0 and
// 255 when monochrome. Throws label::LabelError when the page is beyond
// kMaxPageBytes or memory refuses it.
QImage drawDotPage(const std::vector<SheetLabel>& labels, QSize sheetPx, const DotPageFrame& frame);

// The page of a job in whole points (1/72 inch) for paper of `width` x
// `length` hundredths of a millimetre, each rounded up so that the page
// holds all of the paper.
QSize pagePoints(int widthHundredths, int lengthHundredths);

// The dots of a page of `points` at `resolution`, whole dots within the page.
QSize pageDotsOf(QSize points, label::Resolution resolution);

// Where a label's cell of the sheet picture lands on the page, in whole dots:
// its edges mapped by the stretch of `sheetPx` into `sheetDots`, rounded.
QRect cellInDots(const QRect& cell, QSize sheetPx, const QRect& sheetDots);

// Black where a pixel is darker than half brightness, white elsewhere.
QImage thresholdToBlackAndWhite(const QImage& picture);

}  // namespace tervona::print
