/*
 * Converts a print layout's millimetre values into what printers take: paper sizes in tenths of a
 * millimetre checked against 16-bit fields, device-pixel rectangles for a label printer row or an
 * A4 sheet, and the pause between rows. Sums stay in Extended and become whole dots only in
 * millimetresToDots, which truncates.
 */
#include "label/print_arithmetic.h"

namespace tervona::label {
namespace {

constexpr Extended kInchesPerCentimetre = 0.3937008L;

int paperTenths(Extended millimetres, const char* what) {
    const Extended tenths = millimetres * 10;
    // Negative sizes are refused as well; accepted tenths are truncated, so 50.37 mm becomes 503.
    if (tenths > kMaxPaperTenths || tenths < 0)
        throw LabelError(QStringLiteral("纸张%1 %2 毫米超出打印机可设置的范围（最大 3276.7 毫米）")
                             .arg(QString::fromUtf8(what))
                             .arg(double(millimetres), 0, 'f', 1));
    return int(tenths);
}

// A rectangle from its four edges; the right and bottom edges are outside it.
QRect edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

int millimetresToDots(Extended millimetres, int dpi) {
    // Truncates after the whole product: 50 mm at 203 dpi is 50 x 0.3937008 x 203 / 10 = 399.6, so
    // 399 dots.
    return truncToInt(millimetres * kInchesPerCentimetre * dpi / 10);
}

PaperTenths labelPrinterPaper(const PrintLayout& layout) {
    // Only the label height and width are cut to whole millimetres; the margins are already whole.
    // A 40.5 mm label with 2 mm margins gives 44 mm, 440 tenths.
    const Extended length = std::trunc(Extended(layout.labelHeightMm)) + layout.marginTopMm +
                            layout.marginBottomMm;
    const Extended width = std::trunc(Extended(layout.labelWidthMm)) * layout.labelColumns +
                           layout.marginLeftMm + layout.marginRightMm;
    return {paperTenths(length, "长度"), paperTenths(width, "宽度")};
}

PaperTenths sheetPaper(int pageWidthMm, int pageHeightMm) {
    return {paperTenths(pageHeightMm, "长度"), paperTenths(pageWidthMm, "宽度")};
}

Extended mediaWidthMm(int hundredths) { return Extended(hundredths) / 100; }

Extended stripWidthMm(const PrintLayout& layout) {
    return Extended(layout.marginLeftMm) + layout.labelColumns * Extended(layout.labelWidthMm) +
           layout.marginRightMm;
}

Extended stripLeftEdgeMm(const PrintLayout& layout, Extended paperWidthMm, bool centre) {
    const Extended rowWidth = stripWidthMm(layout);
    // Centring applies only on wider paper: 101.6 mm paper and an 80 mm row put the edge at 10.8
    // mm plus the left margin.
    if (centre && paperWidthMm > rowWidth) return (paperWidthMm - rowWidth) / 2 + layout.marginLeftMm;
    return layout.marginLeftMm;
}

QRect stripTargetRect(const PrintLayout& layout, Extended leftEdgeMm, Resolution resolution) {
    // The rectangle spans the labels alone, from the left edge without the right margin and from
    // the top margin down one label height.
    const Extended right = layout.labelColumns * Extended(layout.labelWidthMm) + leftEdgeMm;
    const Extended bottom = Extended(layout.marginTopMm) + Extended(layout.labelHeightMm);
    return edges(millimetresToDots(leftEdgeMm, resolution.dpiX),
                 millimetresToDots(layout.marginTopMm, resolution.dpiY),
                 millimetresToDots(right, resolution.dpiX), millimetresToDots(bottom, resolution.dpiY));
}

QRect sheetTargetRect(const PrintLayout& layout, Resolution resolution) {
    const Extended right = layout.sheetColumns * Extended(layout.labelWidthMm) + layout.marginLeftMm;
    const Extended bottom = layout.sheetRows * Extended(layout.labelHeightMm) + layout.marginTopMm;
    return edges(millimetresToDots(layout.marginLeftMm, resolution.dpiX),
                 millimetresToDots(layout.marginTopMm, resolution.dpiY),
                 millimetresToDots(right, resolution.dpiX), millimetresToDots(bottom, resolution.dpiY));
}

int paceMilliseconds(int rowsPerMinute) {
    // A pace of zero or less means no wait; 30 rows a minute gives 2000 ms.
    return rowsPerMinute > 0 ? 60000 / rowsPerMinute : 0;
}

}  // namespace tervona::label
