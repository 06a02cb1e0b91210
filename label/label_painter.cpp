#include "label/label_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <vector>

#include "label/extended_arithmetic.h"
#include "label/label_error.h"
#include "label/label_font.h"
#include "label/label_layout.h"

namespace tervona::label {
namespace {

QRgb paletteRgb(const PaletteColour& c) { return qRgb(c.red, c.green, c.blue); }

// From the label's own pixels to the picture's: lengths scaled across and
// down, edges rounded to whole pixels so that parts that touch still touch.
class PictureScale {
public:
    PictureScale(const LabelGeometry& g, QSize size)
        : x_(g.pictureWidthPx > 0 ? Extended(size.width()) / g.pictureWidthPx : 1),
          y_(g.pictureHeightPx > 0 ? Extended(size.height()) / g.pictureHeightPx : 1) {}

    bool identity() const { return x_ == 1 && y_ == 1; }
    QTransform transform() const { return QTransform::fromScale(double(x_), double(y_)); }
    QPoint point(QPoint p) const { return {across(p.x()), down(p.y())}; }
    // [left, left + width) x [top, top + height) in the picture.
    QRect rect(const QRect& r) const {
        const QPoint topLeft = point(r.topLeft());
        return {topLeft, QPoint(across(r.left() + r.width()) - 1, down(r.top() + r.height()) - 1)};
    }

private:
    int across(int x) const { return int(std::lround(x * x_)); }
    int down(int y) const { return int(std::lround(y * y_)); }

    Extended x_;
    Extended y_;
};

// A painter on the label in its font and colour, drawing in the label's own
// pixels whatever the picture's scale.
struct TextPainter {
    TextPainter(QImage& image, const LabelSettings& settings, const PictureScale& scale)
        : painter(&image) {
        if (!scale.identity()) painter.setTransform(scale.transform());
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

// The logo is stretched once, straight to its box in the picture; the frame
// is drawn in the label's pixels, so its pen scales with the picture.
void drawLogo(QPainter& painter, const QImage& logo, const LogoBox& box, int symbolWidthPx,
              const PictureScale& scale) {
    const QRect target =
        scale.rect(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
    if (target.isValid()) {
        const QTransform labelPixels = painter.transform();
        painter.resetTransform();
        painter.drawImage(target, logo.scaled(target.size(), Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation));
        painter.setTransform(labelPixels);
    }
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

// Paints over a white `image` of any size: the label scaled to it.
void paintScaled(QImage& image, const LabelParts& parts, const LabelSettings& settings,
                 const LabelGeometry& g, int noteGapPx) {
    image.fill(Qt::white);
    const PictureScale scale(g, image.size());
    const QPoint symbolAt = symbolPosition(settings, g, noteGapPx);
    const bool noteOnTop = settings.cb_pos == 1;
    {
        TextPainter text(image, settings, scale);
        for (int line = 0; line < parts.sideLines.size(); ++line)
            text.draw(sideTextPosition(settings, g, line), parts.sideLines[line]);
        if (noteOnTop) drawNote(text, settings, g, noteGapPx);
    }
    // The symbol goes straight into the pixels, with no painter open on them.
    drawSymbol(image, parts.symbol,
               scale.rect(QRect(symbolAt, QSize(g.symbolWidthPx, g.symbolHeightPx))),
               paletteRgb(settings.paletteColour));
    TextPainter text(image, settings, scale);
    if (parts.logo)
        drawLogo(text.painter, *parts.logo, logoBox(settings, g, symbolAt), g.symbolWidthPx, scale);
    if (!noteOnTop) drawNote(text, settings, g, noteGapPx);
}

// A white-to-be RGB888 picture of `size`; throws when memory refuses it.
QImage newPicture(QSize size) {
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull() && !size.isEmpty())
        throw LabelError(
            QStringLiteral("图片太大，无法生成：%1 × %2 像素").arg(size.width()).arg(size.height()));
    return image;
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
                       : newPicture(size);
    if (!image.isNull()) paintScaled(image, parts, settings, g, noteGapPx);
    return image;
}

QImage paintLabelAtSize(const LabelParts& parts, const LabelSettings& settings,
                        const LabelGeometry& g, int noteGapPx, QSize size) {
    QImage image = newPicture(size.expandedTo(QSize(0, 0)));
    if (!image.isNull()) paintScaled(image, parts, settings, g, noteGapPx);
    return image;
}

}  // namespace tervona::label
