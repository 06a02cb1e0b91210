#include "print/row_format.h"

#include "label/label_error.h"
#include "label/print_arithmetic.h"
#include "print/zpl_hex.h"

namespace tervona::print {
namespace {

QByteArray number(double value) { return QByteArray::number(value, 'g', 10); }

}  // namespace

RowGeometry rowGeometry(const label::PrintLayout& layout, bool centre, int mediaWidthMm,
                        LanguageChoice choice) {
    const int dpi = choice.dpi;
    RowGeometry geometry;
    geometry.dpi = dpi;
    geometry.widthMm = label::labelPrinterPaper(layout).width / 10.0;
    if (mediaWidthMm > label::stripWidthMm(layout)) geometry.widthMm = mediaWidthMm;
    geometry.lengthMm = layout.labelHeightMm;
    geometry.gapMm = layout.marginTopMm + layout.marginBottomMm;
    geometry.format = {label::millimetresToDots(geometry.widthMm, dpi),
                       label::millimetresToDots(geometry.lengthMm, dpi)};
    if (choice.language == PrinterLanguage::Zpl && geometry.format.width() > kZplMaxDots)
        throw label::LabelError(
            QStringLiteral("一行标签宽 %1 点，超出 ZPL 打印机最大的 %2 点，打印已停止。\r"
                           "请减少列数、标签宽度或打印机分辨率。")
                .arg(geometry.format.width())
                .arg(kZplMaxDots));
    const QRect target = label::stripTargetRect(
        layout, label::stripLeftEdgeMm(layout, mediaWidthMm, centre), {dpi, dpi});
    geometry.origin = {target.left(), 0};
    geometry.graphic = {target.width(), geometry.format.height()};
    return geometry;
}

QByteArray zplFormat(const RowGeometry& geometry, const DotPicture& graphic) {
    const QByteArray total = QByteArray::number(graphic.bytesPerRow() * graphic.height());
    return "^XA\n^PW" + QByteArray::number(geometry.format.width()) + "\n^LL" +
           QByteArray::number(geometry.format.height()) + "\n^LH0,0\n^FO" +
           QByteArray::number(geometry.origin.x()) + ',' + QByteArray::number(geometry.origin.y()) +
           "^GFA," + total + ',' + total + ',' + QByteArray::number(graphic.bytesPerRow()) + ',' +
           zplCompressedHex(graphic) + "^FS\n^PQ1\n^XZ\n";
}

QByteArray tsplFormat(const RowGeometry& geometry, const DotPicture& graphic) {
    QByteArray out = "SIZE " + number(geometry.widthMm) + " mm," + number(geometry.lengthMm) +
                     " mm\r\nGAP " + QByteArray::number(geometry.gapMm) +
                     " mm,0 mm\r\nDIRECTION 1\r\nCLS\r\nBITMAP " +
                     QByteArray::number(geometry.origin.x()) + ',' +
                     QByteArray::number(geometry.origin.y()) + ',' +
                     QByteArray::number(graphic.bytesPerRow()) + ',' +
                     QByteArray::number(graphic.height()) + ",0,";
    // TSPL prints the dots whose bits are clear.
    const qsizetype start = out.size();
    out.resize(start + qsizetype(graphic.bytesPerRow()) * graphic.height());
    char* bits = out.data() + start;
    for (int y = 0; y < graphic.height(); ++y)
        for (int b = 0; b < graphic.bytesPerRow(); ++b) *bits++ = char(~graphic.row(y)[b]);
    return out + "\r\nPRINT 1,1\r\n";
}

QByteArray rowFormat(PrinterLanguage language, const RowGeometry& geometry, const QImage& dots) {
    const DotPicture graphic = packedDots(dots);
    return language == PrinterLanguage::Tspl ? tsplFormat(geometry, graphic)
                                             : zplFormat(geometry, graphic);
}

}  // namespace tervona::print
