#pragma once

#include <QRect>

#include "label/extended_arithmetic.h"
#include "label/print_layout.h"

namespace tervona::label {

// Dots per inch of the printer that prints the job, across and down.
struct Resolution {
    int dpiX = 0;
    int dpiY = 0;
    bool operator==(const Resolution&) const = default;
};

// A paper size as printers take it: tenths of a millimetre, 16-bit fields.
struct PaperTenths {
    int length = 0;  // down the paper
    int width = 0;   // across
    bool operator==(const PaperTenths&) const = default;
};

// The largest paper dimension the printer's 16-bit fields hold (3276.7 mm).
inline constexpr int kMaxPaperTenths = 32767;

// Trunc(mm x 0.3937008 x dpi / 10): 0.3937008 inches per centimetre.
int millimetresToDots(Extended millimetres, int dpi);

// The paper of one label printer row: the labels side by side with the margins
// around them. Throws LabelError when a dimension does not fit the fields.
PaperTenths labelPrinterPaper(const PrintLayout& layout);

// The A4 page as typed (edt_page_w, edt_page_h). Throws LabelError likewise.
PaperTenths sheetPaper(int pageWidthMm, int pageHeightMm);

// The width of a printer's paper in millimetres, exactly, from hundredths
// of a millimetre (4 inches are 101.6 mm, not 102).
Extended mediaWidthMm(int hundredths);

// The width of a label printer row with its margins in millimetres: S =
// marginLeftMm + labelColumns x labelWidthMm + marginRightMm.
Extended stripWidthMm(const PrintLayout& layout);

// The left edge of a label printer row in millimetres, unrounded: the left
// margin, or, with centring on a printer wider than the row, the row centred
// on it. Rounding comes once, when the edge becomes dots.
Extended stripLeftEdgeMm(const PrintLayout& layout, Extended paperWidthMm, bool centre);

// Where the row's picture goes on the page, in device pixels.
QRect stripTargetRect(const PrintLayout& layout, Extended leftEdgeMm, Resolution resolution);

// Where the sheet's picture goes on the page, in device pixels.
QRect sheetTargetRect(const PrintLayout& layout, Resolution resolution);

// Trunc(60000 / rowsPerMinute): the wait after each label printer row.
int paceMilliseconds(int rowsPerMinute);

}  // namespace tervona::label
