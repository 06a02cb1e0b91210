/*
 * Collects labels into one print picture: a row of cells for a label printer, or a grid of cells
 * for an A4 sheet. PrintSheet sizes the picture with printSheetSize. Each placeInStrip or
 * placeOnSheet call advances its cursors, clears the picture when a row or sheet wraps, and draws
 * the label fitted into its cell without smoothing. A cell's width is the label picture's width,
 * and its height follows the label's millimetre proportions.
 */
#include "label/print_sheet.h"

#include <QPainter>

#include "label/extended_arithmetic.h"

namespace tervona::label {
namespace {

bool isLabelPrinter(const PrintLayout& layout) { return !layout.a4Sheet; }

// Each branch confirms a positive label width before cellHeightPx divides by it; the `!(x > 0)`
// form also rejects NaN.
void requireCells(const PrintLayout& layout, int pictureWidthPx) {
    if (isLabelPrinter(layout)) {
        if (!(layout.labelWidthMm > 0))
            throw LabelError(QStringLiteral("标签宽度为 0 毫米，无法打印，请在打印设置中填写标签宽度。"));
        if (!(layout.labelHeightMm > 0) || cellHeightPx(pictureWidthPx, layout) < 1)
            throw LabelError(QStringLiteral("标签高度太小，无法打印，请在打印设置中填写标签高度。"));
        if (layout.labelColumns < 1)
            throw LabelError(QStringLiteral("打印设置中没有选择标签列数。"));
        return;
    }
    if (!(layout.labelWidthMm > 0 && layout.labelHeightMm > 0) ||
        cellHeightPx(pictureWidthPx, layout) < 1)
        throw LabelError(QStringLiteral("A4 版的边距太大，放不下标签，请在打印设置中修改边距。"));
    if (layout.sheetColumns < 1 || layout.sheetRows < 1)
        throw LabelError(QStringLiteral("打印设置中没有选择 A4 版的行数或列数。"));
}

}  // namespace

int cellHeightPx(int pictureWidthPx, const PrintLayout& layout) {
    // A 400-pixel label for a 50 x 30 mm cell is 400 x 30 / 50 = 240 pixels high.
    return truncToInt(Extended(pictureWidthPx) * layout.labelHeightMm / layout.labelWidthMm);
}

QSize printSheetSize(const PrintLayout& layout, int pictureWidthPx) {
    requireCells(layout, pictureWidthPx);
    const Extended cellHeight =
        Extended(pictureWidthPx) * layout.labelHeightMm / layout.labelWidthMm;
    // On A4 the height is truncated once after multiplying by sheetRows, so three rows of 240.6 px
    // give 721 px, not 720.
    const QSize size = isLabelPrinter(layout)
        ? QSize(wholePixels(Extended(pictureWidthPx) * layout.labelColumns), truncToInt(cellHeight))
        : QSize(wholePixels(Extended(pictureWidthPx) * layout.sheetColumns),
                truncToInt(cellHeight * layout.sheetRows));
    // Larger sheets cannot be painted: the picture library's side limit.
    constexpr int kMaxSide = 32767;
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        throw LabelError(QStringLiteral("打印的整排或整页标签太大，无法打印，请减小标签尺寸或列数。"));
    return size;
}

QRect fitIntoCell(QPoint cell, int pictureWidthPx, int pictureHeightPx, const PrintLayout& layout) {
    const int w = pictureWidthPx;
    const int h = pictureHeightPx;
    const int cellHeight = cellHeightPx(w, layout);
    const Extended cellAspect = Extended(layout.labelWidthMm) / layout.labelHeightMm;
    // Compares the cell's shape with the label's. A 60 x 30 mm cell and a 400 x 300 px label give
    // 2 > 1.33, so the label is drawn 200 high and 266 wide, shifted 67 px right.
    if (cellAspect > Extended(w) / h) {
        const int drawnWidth = int((long long)cellHeight * w / h);
        return QRect(cell.x() + (w - drawnWidth) / 2, cell.y(), drawnWidth, cellHeight);
    }
    // Here the cell is at least as tall as the label, up to truncation, so the offset is half the
    // spare height.
    return QRect(cell.x(), cell.y() + (cellHeight - h) / 2, w, h);
}

PrintSheet::PrintSheet(const PrintLayout& layout, int pictureWidthPx, SheetPicture painting)
    : layout_(layout),
      size_(printSheetSize(layout, pictureWidthPx)),
      cellWidth_(pictureWidthPx),
      cellHeight_(cellHeightPx(pictureWidthPx, layout)) {
    if (painting == SheetPicture::Painted) {
        picture_ = QImage(size_, QImage::Format_RGB888);
        if (picture_.isNull())
            throw LabelError(QStringLiteral("打印页太大，内存不足：%1 x %2 像素").arg(size_.width()).arg(size_.height()));
    }
    // Starts the run white with no labels counted; a PlacesOnly sheet has a null picture and skips
    // the fill.
    clear();
}

void PrintSheet::setSheetCursor(int row, int column) {
    sheetCursorRow_ = row;
    sheetCursorColumn_ = column;
}

PrintSheet::Placement PrintSheet::placeInStrip(const QImage& label, bool lastItem) {
    // The cursor starts at 0, so the first label takes column 1. A full row is cleared only when
    // the next label arrives, so the picture stays whole after a due placement until the caller
    // has output it.
    if (++stripColumnCursor_ > layout_.labelColumns) {
        stripColumnCursor_ = 1;
        clear();
    }
    draw(label, QPoint((stripColumnCursor_ - 1) * cellWidth_, 0));
    // Due when the row's last column is filled or when the run has no more labels.
    return {1, stripColumnCursor_, false, stripColumnCursor_ == layout_.labelColumns || lastItem};
}

PrintSheet::Placement PrintSheet::placeOnSheet(const QImage& label, bool lastItem) {
    // Same late wrap on A4: passing the last column moves to column 1 of the next row, and only
    // passing the last row clears the picture. After setSheetCursor(2, 0) the first label lands at
    // row 2, column 1.
    if (++sheetCursorColumn_ > layout_.sheetColumns) {
        sheetCursorColumn_ = 1;
        if (++sheetCursorRow_ > layout_.sheetRows) {
            sheetCursorRow_ = 1;
            clear();
        }
    }
    draw(label, QPoint((sheetCursorColumn_ - 1) * cellWidth_, (sheetCursorRow_ - 1) * cellHeight_));
    const bool lastCell =
        sheetCursorColumn_ == layout_.sheetColumns && sheetCursorRow_ == layout_.sheetRows;
    // startsSheet is set for any label landing at row 1, column 1, including a run's first label
    // when its cursors start there.
    return {sheetCursorRow_, sheetCursorColumn_, sheetCursorRow_ == 1 && sheetCursorColumn_ == 1,
            lastCell || lastItem};
}

void PrintSheet::clear() {
    if (!picture_.isNull()) picture_.fill(Qt::white);
    labelsPlaced_ = 0;
}

// Nearest-neighbour only: on a thermal printer a smoothed module edge prints ragged.
void PrintSheet::draw(const QImage& label, QPoint cell) {
    // Counted even when nothing is painted, so a placement-only sheet still reports how many
    // labels its current row or sheet holds.
    ++labelsPlaced_;
    if (picture_.isNull()) return;
    const QRect target = fitIntoCell(cell, label.width(), label.height(), layout_);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Scales only when fitIntoCell changed the size; FastTransformation keeps the
    // nearest-neighbour rule.
    if (target.size() == label.size())
        painter.drawImage(target.topLeft(), label);
    else
        painter.drawImage(target.topLeft(),
                          label.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

}  // namespace tervona::label
