/*
 * Turns a label printer row into one ZPL or TSPL label format. rowGeometry measures the format,
 * the graphic's origin and its size in the printer's dots, and throws for anything the language or
 * the page limit cannot take. rowFormat then packs the row's black-and-white image and writes it
 * as a ZPL ^GFA graphic or a TSPL BITMAP. rowWiderThanMedia separately compares the row with the
 * queue's media width.
 */
#include "print/row_format.h"

#include "label/label_error.h"
#include "label/print_arithmetic.h"
#include "print/dot_page.h"
#include "print/zpl_hex.h"

namespace tervona::print {
namespace {

QByteArray number(double value) { return QByteArray::number(value, 'g', 10); }


// Always throws; the message names the measure, its dots and the language's limit.
void refuse(const QString& what, int dots, const QString& language, int most) {
    throw label::LabelError(QStringLiteral("%1 %2 点，超出 %3 打印机最大的 %4 点，打印已停止。\r"
                                           "请减少列数、标签尺寸或打印机分辨率。")
                                .arg(what)
                                .arg(dots)
                                .arg(language)
                                .arg(most));
}

// What the language itself cannot carry, before anything is drawn.
void requireLanguageTakes(const RowGeometry& geometry, PrinterLanguage language) {
    if (language == PrinterLanguage::Zpl) {
        if (geometry.format.width() > kZplMaxDots)
            refuse(QStringLiteral("一行标签宽"), geometry.format.width(), QStringLiteral("ZPL"), kZplMaxDots);
        if (geometry.format.height() > kZplMaxDots)
            refuse(QStringLiteral("标签长"), geometry.format.height(), QStringLiteral("ZPL"), kZplMaxDots);
    }
    if (language == PrinterLanguage::Tspl && geometry.gapMm > kTsplMaxGapMm)
        throw label::LabelError(QStringLiteral("标签间距（上边距加下边距）%1 毫米，超出 TSPL 打印机最大的 25.4 毫米，"
                                               "打印已停止。\r请减小上、下边距。")
                                    .arg(geometry.gapMm));
    requirePageFits(geometry.format, 1);
}

}  // namespace

int languageDots(label::Extended millimetres, LanguageChoice choice) {
    if (choice.language != PrinterLanguage::Tspl) return label::millimetresToDots(millimetres, choice.dpi);
    // TSPL counts whole dots per mm. For example, 300 dpi gives 12, so 50 mm is 600 dots, where
    // dpi / 25.4 would give about 590.
    const int perMm = choice.dpi >= 600 ? 24 : choice.dpi >= 300 ? 12 : 8;
    return label::truncToInt(millimetres * perMm);
}

std::optional<QString> rowWiderThanMedia(const label::PrintLayout& layout, int mediaWidthHundredths,
                                         const QString& printer) {
    const label::Extended rowMm = label::stripWidthMm(layout);
    // An unknown width (0 or below) never stops the run. A 104.5 mm row on 10400 hundredths
    // compares 10450 with 10400 and yields the message.
    if (mediaWidthHundredths <= 0 || rowMm * 100 <= mediaWidthHundredths) return std::nullopt;
    return QStringLiteral("一行标签（含左右边距）宽 %1 毫米，超出打印机“%2”纸张的宽度 %3 毫米，"
                          "超出的部分打印不出来，打印已停止。\r请减少列数或标签宽度，或换用更宽的纸张。")
        .arg(double(rowMm), 0, 'f', 1)
        .arg(printer)
        .arg(double(label::mediaWidthMm(mediaWidthHundredths)), 0, 'f', 1);
}

RowGeometry rowGeometry(const label::PrintLayout& layout, bool centre, int mediaWidthHundredths,
                        LanguageChoice choice) {
    const label::Extended mediaMm = label::mediaWidthMm(mediaWidthHundredths);
    RowGeometry geometry;
    geometry.dpi = choice.dpi;
    // The paper is in tenths of a millimetre, hence the division by 10.
    geometry.widthMm = label::labelPrinterPaper(layout).width / 10.0;
    // Wider media widens the format so that it matches the paper the driver path would use.
    if (mediaMm > label::stripWidthMm(layout)) geometry.widthMm = double(mediaMm);
    geometry.lengthMm = layout.labelHeightMm;
    geometry.gapMm = layout.marginTopMm + layout.marginBottomMm;
    geometry.format = {languageDots(geometry.widthMm, choice), languageDots(geometry.lengthMm, choice)};
    requireLanguageTakes(geometry, choice.language);
    const label::Extended leftMm = label::stripLeftEdgeMm(layout, mediaMm, centre);
    const int left = languageDots(leftMm, choice);
    // The right edge is converted from millimetres on its own, not by adding a converted width, so
    // the graphic spans exactly the dots between the two converted edges.
    const int right = languageDots(leftMm + layout.labelColumns * label::Extended(layout.labelWidthMm), choice);
    geometry.origin = {left, 0};
    geometry.graphic = {right - left, geometry.format.height()};
    return geometry;
}

QByteArray zplFormat(const RowGeometry& geometry, const DotPicture& graphic) {
    // ^GFA takes the total byte count twice (binary byte count and field count) and then the bytes
    // per row; for example, 104 bytes by 800 rows gives 83200.
    const QByteArray total = QByteArray::number(graphic.bytesPerRow() * graphic.height());
    return "^XA\n^PW" + QByteArray::number(geometry.format.width()) + "\n^LL" +
           QByteArray::number(geometry.format.height()) + "\n^LH0,0\n^FO" +
           QByteArray::number(geometry.origin.x()) + ',' + QByteArray::number(geometry.origin.y()) +
           "^GFA," + total + ',' + total + ',' + QByteArray::number(graphic.bytesPerRow()) + ',' +
           zplCompressedHex(graphic) + "^FS\n^PQ1\n^XZ\n";
}

QByteArray tsplFormat(const RowGeometry& geometry, const DotPicture& graphic) {
    // SIZE and GAP are given in mm, not dots, so the printer converts them at its own dots per mm;
    // the gap is written as a whole number.
    QByteArray out = "SIZE " + number(geometry.widthMm) + " mm," + number(geometry.lengthMm) +
                     " mm\r\nGAP " + QByteArray::number(geometry.gapMm) +
                     " mm,0 mm\r\nDIRECTION 1\r\nCLS\r\nBITMAP " +
                     QByteArray::number(geometry.origin.x()) + ',' +
                     QByteArray::number(geometry.origin.y()) + ',' +
                     QByteArray::number(graphic.bytesPerRow()) + ',' +
                     QByteArray::number(graphic.height()) + ",0,";
    // TSPL prints the dots whose bits are clear.
    const qsizetype start = out.size();
    // The buffer is sized for every row's bytes first, so the loop can write through a raw pointer
    // without growing the array.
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
