#include "label/label_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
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

    // A symbol's box as rect() scales it, but a square box stays square (a
    // page's cell is rarely scaled exactly alike in both directions): as
    // many modules across as down get as many pixels, the shorter side's.
    QRect symbolRect(const QRect& r) const {
        const QRect scaled = rect(r);
        if (r.width() != r.height()) return scaled;
        const int side = std::min(scaled.width(), scaled.height());
        return {scaled.topLeft(), QSize(side, side)};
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

// The note drawn on white, once: a run stamps the same note into label after
// label. Only the text's cell is kept, and only when no ink of the text falls
// outside it, so that copying the cell gives the pixels drawing would.
struct NoteStamp {
    bool made = false;
    QString font, size, text;
    QRgb colour = 0;
    QImage cell;  // null: the ink leaves the cell, the note is drawn each time
};

QImage drawnCell(const LabelSettings& settings, const QString& text, const PictureScale& identity) {
    const QFontMetrics metrics(labelFont(settings));
    const QSize cellSize(metrics.horizontalAdvance(text), metrics.height());
    const int margin = metrics.height();
    QImage picture(cellSize + QSize(2 * margin, 2 * margin), QImage::Format_RGB888);
    if (picture.isNull() || cellSize.isEmpty()) return {};
    picture.fill(Qt::white);
    TextPainter(picture, settings, identity).draw(QPoint(margin, margin), text);
    const QRect cell(QPoint(margin, margin), cellSize);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!cell.contains(x, y) && picture.pixel(x, y) != qRgb(255, 255, 255)) return {};
    return picture.copy(cell);
}

const NoteStamp& noteStamp(const LabelSettings& settings, const QString& text, const PictureScale& identity) {
    thread_local NoteStamp stamp;  // per thread: runs compose on several
    const QRgb colour = paletteRgb(settings.paletteColour);
    if (!stamp.made || stamp.font != settings.cb_name || stamp.size != settings.cb_size || stamp.text != text ||
        stamp.colour != colour)
        stamp = {true, settings.cb_name, settings.cb_size, text, colour, drawnCell(settings, text, identity)};
    return stamp;
}

// Copies the stamp's cell to `at`, clipped to the picture as drawing is.
void copyCell(QImage& image, const QImage& cell, QPoint at) {
    const QRect target = QRect(at, cell.size()).intersected(image.rect());
    if (target.isEmpty()) return;
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::memcpy(image.scanLine(y) + 3 * target.left(),
                    cell.constScanLine(y - at.y()) + 3 * (target.left() - at.x()), std::size_t(target.width()) * 3);
}

// The note of a label: stamped into a picture of the label's own size where
// the stamp's pixels are those drawing gives, else drawn (with a painter).
struct Note {
    Note(const LabelSettings& settings, const LabelGeometry& g, int noteGapPx, const PictureScale& scale)
        : shown(settings.cb_note), text(settings.edt_note.trimmed()) {
        if (!shown) return;
        at = notePosition(settings, g, noteGapPx);
        if (scale.identity() && !noteStamp(settings, text, scale).cell.isNull())
            cell = &noteStamp(settings, text, scale).cell;
    }
    bool drawn() const { return shown && cell == nullptr; }
    void draw(TextPainter& painter) const {
        if (drawn()) painter.draw(at, text);
    }
    void stamp(QImage& image) const {
        if (cell != nullptr) copyCell(image, *cell, at);
    }

    bool shown;
    QString text;
    QPoint at;
    const QImage* cell = nullptr;
};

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
    const bool noteOnTop = settings.cb_pos == NotePosition::AboveSymbol;
    const Note note(settings, g, noteGapPx, scale);
    // Stamps and the symbol go straight into the pixels, with no painter open
    // on them; a painter is opened only for what must be drawn.
    if (!parts.sideLines.isEmpty() || (noteOnTop && note.drawn())) {
        TextPainter text(image, settings, scale);
        for (int line = 0; line < parts.sideLines.size(); ++line)
            text.draw(sideTextPosition(settings, g, line), parts.sideLines[line]);
        if (noteOnTop) note.draw(text);
    }
    if (noteOnTop) note.stamp(image);
    drawSymbol(image, parts.symbol,
               scale.symbolRect(QRect(symbolAt, QSize(g.symbolWidthPx, g.symbolHeightPx))),
               paletteRgb(settings.paletteColour));
    if (parts.logo || (!noteOnTop && note.drawn())) {
        TextPainter text(image, settings, scale);
        if (parts.logo)
            drawLogo(text.painter, *parts.logo, logoBox(settings, g, symbolAt), g.symbolWidthPx, scale);
        if (!noteOnTop) note.draw(text);
    }
    if (!noteOnTop) note.stamp(image);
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

QRect symbolRectAtSize(const QRect& rect, const LabelGeometry& g, QSize size) {
    return PictureScale(g, size).symbolRect(rect);
}

QImage paintLabelAtSize(const LabelParts& parts, const LabelSettings& settings,
                        const LabelGeometry& g, int noteGapPx, QSize size) {
    QImage image = newPicture(size.expandedTo(QSize(0, 0)));
    if (!image.isNull()) paintScaled(image, parts, settings, g, noteGapPx);
    return image;
}

}  // namespace tervona::label
