#include "label/label_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <vector>

#include "label/label_font.h"
#include "label/label_layout.h"

namespace tervona::label {
namespace {

// One line of text with its cell filled white first, so it hides what is under it.
void drawTextCell(QPainter& painter, QPoint at, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
    painter.drawText(at + QPoint(0, metrics.ascent()), text);
}

void drawLogo(QPainter& painter, const QImage& logo, const LogoBox& box, int symbolWidthPx) {
    const QRect target(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    if (target.isValid())
        painter.drawImage(target, logo.scaled(target.size(), Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation));
    QPen pen(Qt::white);
    pen.setWidth(logoFramePenWidth(symbolWidthPx));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(box.left, box.top), QPoint(box.right, box.top),
                                  QPoint(box.right, box.bottom), QPoint(box.left, box.bottom)}));
}

QRgb paletteRgb(const PaletteColour& c) { return qRgb(c.red, c.green, c.blue); }

}  // namespace

void drawSymbol(QImage& image, const encode::ModuleBitmap& symbol, const QRect& box, QRgb colour) {
    if (symbol.empty() || box.isEmpty()) return;
    const QRect visible = box.intersected(image.rect());
    if (visible.isEmpty()) return;
    std::vector<int> sourceColumn(std::size_t(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x)
        sourceColumn[std::size_t(x - visible.left())] =
            int(qint64(x - box.left()) * symbol.width() / box.width());
    const uchar dark[3] = {uchar(qRed(colour)), uchar(qGreen(colour)), uchar(qBlue(colour))};
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const std::uint8_t* source = symbol.row(int(qint64(y - box.top()) * symbol.height() / box.height()));
        uchar* target = image.scanLine(y) + 3 * visible.left();
        for (int column : sourceColumn) {
            const std::uint8_t* pixel = source + 3 * column;
            const bool isDark = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
            const uchar* from = isDark ? dark : pixel;
            target[0] = from[0];
            target[1] = from[1];
            target[2] = from[2];
            target += 3;
        }
    }
}

QImage paintLabel(const LabelParts& parts, const LabelSettings& settings, const LabelGeometry& g,
                  int noteGapPx) {
    QImage image(qMax(0, g.pictureWidthPx), qMax(0, g.pictureHeightPx), QImage::Format_RGB888);
    image.fill(Qt::white);
    if (image.isNull()) return image;
    QPainter painter(&image);
    painter.setFont(labelFont(settings));
    painter.setPen(QColor(paletteRgb(settings.paletteColour)));
    for (int line = 0; line < parts.sideLines.size(); ++line)
        drawTextCell(painter, sideTextPosition(settings, g, line), parts.sideLines[line]);
    const QPoint symbolAt = symbolPosition(settings, g, noteGapPx);
    const auto drawNote = [&] {
        if (settings.cb_note)
            drawTextCell(painter, notePosition(settings, g, noteGapPx), settings.edt_note.trimmed());
    };
    if (settings.cb_pos == 1) drawNote();
    painter.end();  // the symbol goes straight into the pixels
    drawSymbol(image, parts.symbol, QRect(symbolAt, QSize(g.symbolWidthPx, g.symbolHeightPx)),
               paletteRgb(settings.paletteColour));
    painter.begin(&image);
    painter.setFont(labelFont(settings));
    painter.setPen(QColor(paletteRgb(settings.paletteColour)));
    if (parts.logo) drawLogo(painter, *parts.logo, logoBox(settings, g, symbolAt), g.symbolWidthPx);
    painter.setPen(QColor(paletteRgb(settings.paletteColour)));
    if (settings.cb_pos != 1) drawNote();
    return image;
}

}  // namespace tervona::label
