#include "label/label_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cstring>
#include <vector>

#include "label/label_error.h"
#include "label/label_font.h"
#include "label/label_layout.h"

namespace tervona::label {
namespace {

QRgb paletteRgb(const PaletteColour& c) { return qRgb(c.red, c.green, c.blue); }

// A painter on the label in its font and colour.
struct TextPainter {
    TextPainter(QImage& image, const LabelSettings& settings) : painter(&image) {
        painter.setFont(labelFont(settings));
        painter.setPen(QColor(paletteRgb(settings.paletteColour)));
    }

    // One line of text with its cell filled white first, so it hides what is under it.
    void draw(QPoint at, const QString& text) {
        const QFontMetrics metrics = painter.fontMetrics();
        painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
        painter.drawText(at + QPoint(0, metrics.ascent()), text);
    }

    QPainter painter;
};

void drawNote(TextPainter& text, const LabelSettings& settings, const LabelGeometry& g, int noteGapPx) {
    if (settings.cb_note) text.draw(notePosition(settings, g, noteGapPx), settings.edt_note.trimmed());
}

void drawLogo(QPainter& painter, const QImage& logo, const LogoBox& box, int symbolWidthPx) {
    const QRect target(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    if (target.isValid())
        painter.drawImage(target, logo.scaled(target.size(), Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation));
    painter.save();  // the frame's pen is for the frame only
    QPen pen(Qt::white);
    pen.setWidth(logoFramePenWidth(symbolWidthPx));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(box.left, box.top), QPoint(box.right, box.top),
                                  QPoint(box.right, box.bottom), QPoint(box.left, box.bottom)}));
    painter.restore();
}

}  // namespace

void drawSymbol(QImage& image, const encode::ModuleBitmap& symbol, const QRect& box, QRgb colour) {
    if (symbol.empty() || box.isEmpty()) return;
    const QRect visible = box.intersected(image.rect());
    if (visible.isEmpty()) return;
    std::vector<int> sourceColumn(std::size_t(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x)
        sourceColumn[std::size_t(x - visible.left())] =
            int((qint64(x) - box.left()) * symbol.width() / box.width());
    const uchar dark[3] = {uchar(qRed(colour)), uchar(qGreen(colour)), uchar(qBlue(colour))};
    const std::size_t rowBytes = std::size_t(visible.width()) * 3;
    int previousSource = -1;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int sourceRow = int((qint64(y) - box.top()) * symbol.height() / box.height());
        uchar* target = image.scanLine(y) + 3 * visible.left();
        // A module is many pixels tall: rows from the same module row are copies.
        if (sourceRow == previousSource) {
            std::memcpy(target, image.constScanLine(y - 1) + 3 * visible.left(), rowBytes);
            continue;
        }
        previousSource = sourceRow;
        const std::uint8_t* source = symbol.row(sourceRow);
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
                  int noteGapPx, QImage canvas) {
    const QSize size(qMax(0, g.pictureWidthPx), qMax(0, g.pictureHeightPx));
    QImage image = canvas.size() == size && canvas.format() == QImage::Format_RGB888
                       ? std::move(canvas)
                       : QImage(size, QImage::Format_RGB888);
    if (image.isNull() && g.pictureWidthPx > 0 && g.pictureHeightPx > 0)
        throw LabelError(QStringLiteral("图片太大，无法生成：%1 × %2 像素")
                             .arg(g.pictureWidthPx)
                             .arg(g.pictureHeightPx));
    if (image.isNull()) return image;
    image.fill(Qt::white);
    const QPoint symbolAt = symbolPosition(settings, g, noteGapPx);
    const bool noteOnTop = settings.cb_pos == 1;
    {
        TextPainter text(image, settings);
        for (int line = 0; line < parts.sideLines.size(); ++line)
            text.draw(sideTextPosition(settings, g, line), parts.sideLines[line]);
        if (noteOnTop) drawNote(text, settings, g, noteGapPx);
    }
    // The symbol goes straight into the pixels, with no painter open on them.
    drawSymbol(image, parts.symbol, QRect(symbolAt, QSize(g.symbolWidthPx, g.symbolHeightPx)),
               paletteRgb(settings.paletteColour));
    TextPainter text(image, settings);
    if (parts.logo) drawLogo(text.painter, *parts.logo, logoBox(settings, g, symbolAt), g.symbolWidthPx);
    if (!noteOnTop) drawNote(text, settings, g, noteGapPx);
    return image;
}

}  // namespace tervona::label
