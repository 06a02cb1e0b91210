/*
 * Draws a decorative portrait A4 sheet, centred on a light grey box, holding a fixed grid of 4
 * columns by 6 rows of dashed cells. Each cell holds a black square with a white square inside.
 * Nothing here reads a layout, so the picture is the same for every setting and depends only on
 * the box size.
 */
#include "print/windows/a4_illustration.h"

#include <QPainter>

namespace tervona::print {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 6;

void drawLabelCell(QPainter& painter, const QRectF& cell) {
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell);
    // The symbol is 60% of the cell's shorter side, with a white square inset by a fifth of that
    // side: a 40 x 30 cell gets an 18 square with a 10.8 white centre.
    const qreal side = std::min(cell.width(), cell.height()) * 0.6;
    const QRectF symbol(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(symbol);
    painter.setBrush(Qt::white);
    painter.drawRect(symbol.adjusted(side / 5, side / 5, -side / 5, -side / 5));
}

}  // namespace

QPixmap drawA4Illustration(QSize box) {
    QPixmap picture(box);
    picture.fill(QColor(240, 240, 240));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A portrait sheet of A4 proportions (210 : 297), centred in the box.
    const qreal height = box.height() * 0.94;
    const qreal width = height * 210.0 / 297.0;
    const QRectF sheet((box.width() - width) / 2, (box.height() - height) / 2, width, height);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    // The margins are 6% of the width and 5% of the height, and the cells share what is left
    // evenly.
    const QRectF inner = sheet.adjusted(width * 0.06, height * 0.05, -width * 0.06, -height * 0.05);
    const qreal cellWidth = inner.width() / kColumns;
    const qreal cellHeight = inner.height() / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            drawLabelCell(painter, QRectF(inner.left() + column * cellWidth, inner.top() + row * cellHeight,
                                          cellWidth, cellHeight));
        }
    }
    return picture;
}

}  // namespace tervona::print
