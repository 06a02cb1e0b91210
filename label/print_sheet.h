#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include "label/print_layout.h"

namespace tervona::label {

// Height of one cell in pixels for labels w pixels wide: Trunc(w x H / W).
int cellHeightPx(int pictureWidthPx, const PrintLayout& layout);

// Size of the picture that collects one print job: a row of labelColumns
// cells on a label printer, sheetRows x sheetColumns cells on A4. Throws
// LabelError when the cells have no width or height (a label 0 mm wide, A4
// margins that leave no room).
QSize printSheetSize(const PrintLayout& layout, int pictureWidthPx);

// Where a label of w x h pixels goes in a cell at `cell` (cell width w): the
// label keeps its proportions, reduced to the cell's height when the cell is
// relatively wider than the label, else at its own size centred vertically.
QRect fitIntoCell(QPoint cell, int pictureWidthPx, int pictureHeightPx, const PrintLayout& layout);

// Whether a print sheet paints its labels into its picture (A4 sheet
// pictures) or only places them (printing, which draws its own page at the
// printer's dots from the labels and their cells).
enum class SheetPicture { Painted, PlacesOnly };

// The picture that collects the labels of one print job or A4 sheet, with its
// cursors. Sized and white from the start of a run; the cursors and contents
// survive between the labels of the run.
class PrintSheet {
public:
    // Where a label went and whether the row or sheet is now due for output.
    struct Placement {
        int row = 1;
        int column = 0;
        bool startsSheet = false;  // the label went to row 1, column 1 of a sheet
        bool due = false;          // last cell filled, or the run's last label
    };

    // Throws like printSheetSize; a painted picture too large for memory too.
    PrintSheet(const PrintLayout& layout, int pictureWidthPx, SheetPicture painting = SheetPicture::Painted);

    // The A4 cursors as the start-position window leaves them: the chosen row
    // and the chosen column minus one.
    void setSheetCursor(int row, int column);

    // Label printer: the next column of the row; a full row starts a white one.
    Placement placeInStrip(const QImage& label, bool lastItem);
    // A4: the next cell, row by row; after the last cell a white sheet begins.
    Placement placeOnSheet(const QImage& label, bool lastItem);

    // The labels painted so far; a null picture when it places only.
    const QImage& picture() const { return picture_; }
    QSize size() const { return size_; }
    int labelsPlaced() const { return labelsPlaced_; }  // since the picture was last cleared
    int stripColumnCursor() const { return stripColumnCursor_; }
    int sheetCursorRow() const { return sheetCursorRow_; }
    int sheetCursorColumn() const { return sheetCursorColumn_; }

private:
    void clear();
    void draw(const QImage& label, QPoint cell);

    PrintLayout layout_;
    QSize size_;
    int cellWidth_;
    int cellHeight_;
    QImage picture_;
    int labelsPlaced_ = 0;
    int stripColumnCursor_ = 0;
    int sheetCursorRow_ = 1;
    int sheetCursorColumn_ = 0;
};

}  // namespace tervona::label
