/*
 * Tests the print arithmetic and PrintSheet. fitIntoCell scales a label into its cell keeping its
 * proportions. printSheetSize and the PrintSheet constructor size the sheet in pixels, and the
 * constructor refuses layouts with no room. A cursor set with setSheetCursor is advanced by
 * placeInStrip or placeOnSheet, which report when a row or sheet is due. Also covered are paper
 * sizes in tenths of a millimetre, centring on wider printers, millimetres to dots with target
 * rectangles, and the pace per row count. Two helpers build layouts for a strip printer or an A4
 * sheet of cells.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "label/label_error.h"
#include "label/print_arithmetic.h"
#include "label/print_sheet.h"

namespace tervona::label {
namespace {

// A strip of `columns` labels side by side. Only the side margins are settable; top and bottom are
// zero.
PrintLayout labelPrinter(float width, float height, int columns, int left = 0, int right = 0) {
    PrintLayout layout;
    layout.labelWidthMm = width;
    layout.labelHeightMm = height;
    layout.labelColumns = columns;
    layout.marginLeftMm = left;
    layout.marginRightMm = right;
    layout.marginTopMm = 0;
    layout.marginBottomMm = 0;
    return layout;
}

// rows × columns cells of cellWidth × cellHeight mm. Only the left and top margins are settable;
// right and bottom are zero.
PrintLayout a4(int rows, int columns, float cellWidth, float cellHeight, int left = 0, int top = 0) {
    PrintLayout layout;
    layout.a4Sheet = true;
    layout.sheetRows = rows;
    layout.sheetColumns = columns;
    layout.labelWidthMm = cellWidth;
    layout.labelHeightMm = cellHeight;
    layout.marginLeftMm = left;
    layout.marginTopMm = top;
    layout.marginRightMm = 0;
    layout.marginBottomMm = 0;
    return layout;
}

// ---- Fitting a label into its cell ----------------------------------------

struct FitCase {
    std::string name;
    PrintLayout layout;
    int width, height;
    QRect expected;
};

class FitIntoCell : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIntoCell, KeepsTheLabelsProportions) {
    const FitCase& c = GetParam();
    // Expected rectangles are relative to the cell, so they are shifted by the origin given to
    // fitIntoCell.
    EXPECT_EQ(fitIntoCell(QPoint(1000, 500), c.width, c.height, c.layout), c.expected.translated(1000, 500));
}

INSTANTIATE_TEST_SUITE_P(Cells, FitIntoCell, ::testing::Values(
    // Hc = Trunc(220 x 20 / 50) = 88; 2.5 > 0.88: 88 high, Trunc(88 x 220 / 249) = 77 wide, offset 71.
    FitCase{"tall_label_in_wide_cell", labelPrinter(50, 20, 1), 220, 249, QRect(71, 0, 77, 88)},
    // 2.5 > 2.75 fails: own size, centred down the 88-pixel cell.
    FitCase{"flat_label_own_size", labelPrinter(50, 20, 1), 220, 80, QRect(0, 4, 220, 80)},
    // Equal proportions take the second branch.
    FitCase{"equal_proportions", labelPrinter(50, 20, 1), 200, 80, QRect(0, 0, 200, 80)},
    // Hc = Trunc(220 x 99 / 105) = 207; Trunc(207 x 220 / 249) = 182, offset 19.
    FitCase{"a4_cell_105_by_99", a4(3, 2, 105, 99), 220, 249, QRect(19, 0, 182, 207)}),
    [](const auto& info) { return info.param.name; });

// ---- Sheet sizes and what cannot be printed -------------------------------

TEST(PrintSheetSize, RowOfLabelsOrSheetOfCells) {
    // Strip: 2 columns × 220 = 440 wide, and 220 × 20 / 50 = 88 high. Sheet: 5 columns × 220 =
    // 1100 wide.
    EXPECT_EQ(printSheetSize(labelPrinter(50, 20, 2), 220), QSize(440, 88));
    // Trunc(r x rows) with r = 220 x 14.85 / 42 unrounded: 77.78... x 20 = 1555.7.
    EXPECT_EQ(printSheetSize(a4(20, 5, 42.0f, 14.85f), 220), QSize(1100, 1555));
}

// The message is a fragment that must appear in the error.
struct RefusedCase {
    std::string name;
    PrintLayout layout;
    QString message;
};

class RefusedSheet : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSheet, StopsBeforeTheFirstLabelWithAMessage) {
    try {
        // Constructing the sheet is where a layout is refused, before any label is placed.
        PrintSheet sheet(GetParam().layout, 220);
        FAIL() << "sheet accepted";
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains(GetParam().message)) << error.message().toStdString();
    }
}

// Zero label width or height, a negative cell width that leaves the margins wider than the page, a
// zero cell height, and zero rows are each refused.
INSTANTIATE_TEST_SUITE_P(Layouts, RefusedSheet, ::testing::Values(
    RefusedCase{"label_width_zero", labelPrinter(0, 20, 1), "标签宽度为 0 毫米"},
    RefusedCase{"label_height_zero", labelPrinter(50, 0, 1), "标签高度"},
    RefusedCase{"a4_margins_wider_than_page", a4(20, 5, -2.0f, 14.85f), "边距太大"},
    RefusedCase{"a4_no_height_left", a4(20, 5, 42.0f, 0.0f), "边距太大"},
    RefusedCase{"a4_no_rows_chosen", a4(0, 5, 42.0f, 14.85f), "行数或列数"}),
    [](const auto& info) { return info.param.name; });

// ---- The cursors ------------------------------------------------------------

struct Cell {
    // A placement reduced to what the cases compare; the defaulted == lets EXPECT_EQ compare whole
    // vectors.
    int row, column;
    bool startsSheet, due;
    bool operator==(const Cell&) const = default;
};

// gtest calls this overload to print Cells in failure messages, for example (3,2 due).
void PrintTo(const Cell& c, std::ostream* out) {
    *out << "(" << c.row << "," << c.column << (c.startsSheet ? " new" : "") << (c.due ? " due" : "") << ")";
}

struct CursorCase {
    std::string name;
    PrintLayout layout;
    int startRow, startColumn, labels;
    std::vector<Cell> expected;
};

class Cursors : public ::testing::TestWithParam<CursorCase> {};

// A sheet that only places (for printing) places exactly as one that paints.
TEST_P(Cursors, PlaceLabelsInOrderAndMarkDueRowsAndSheets) {
    const CursorCase& c = GetParam();
    // Both modes must place identically; only Painted keeps a picture.
    for (const SheetPicture painting : {SheetPicture::Painted, SheetPicture::PlacesOnly}) {
        SCOPED_TRACE(int(painting));
        PrintSheet sheet(c.layout, 40, painting);
        EXPECT_EQ(sheet.size(), printSheetSize(c.layout, 40));
        EXPECT_EQ(sheet.picture().isNull(), painting == SheetPicture::PlacesOnly);
        // Given the column before the first wanted, because placement advances the cursor before
        // placing: (1,0) puts the first label at (1,1).
        sheet.setSheetCursor(c.startRow, c.startColumn - 1);
        QImage label(40, 40, QImage::Format_RGB888);
        label.fill(Qt::black);
        std::vector<Cell> placed;
        for (int i = 1; i <= c.labels; ++i) {
            const bool last = i == c.labels;
            // The last flag marks the final copy, so a partly filled row or sheet is reported due.
            const auto p = c.layout.a4Sheet ? sheet.placeOnSheet(label, last) : sheet.placeInStrip(label, last);
            placed.push_back({p.row, p.column, p.startsSheet, p.due});
        }
        EXPECT_EQ(placed, c.expected);
    }
}

// due marks a full row, a full sheet or the last copy. startsSheet marks the first label on a
// fresh sheet. Starting at (1,1) counts as fresh, but starting mid-sheet does not, and after
// (20,5) the next label wraps to (1,1) on a new sheet.
INSTANTIATE_TEST_SUITE_P(Runs, Cursors, ::testing::Values(
    // Copies 1 and 2 side by side; copy 3 alone, flushed as the last.
    CursorCase{"strip_2_columns_3_copies", labelPrinter(50, 20, 2), 1, 1, 3,
               {{1, 1, false, false}, {1, 2, false, true}, {1, 1, false, true}}},
    CursorCase{"strip_1_column", labelPrinter(50, 20, 1), 1, 1, 2, {{1, 1, false, true}, {1, 1, false, true}}},
    // 3 x 2 from row 2, column 2: the last cell prints the sheet, the fourth starts a new one.
    CursorCase{"a4_3x2_from_2_2_four_copies", a4(3, 2, 105, 99), 2, 2, 4,
               {{2, 2, false, false}, {3, 1, false, false}, {3, 2, false, true}, {1, 1, true, true}}},
    CursorCase{"a4_20x5_from_3_4", a4(20, 5, 42, 14.85f), 3, 4, 4,
               {{3, 4, false, false}, {3, 5, false, false}, {4, 1, false, false}, {4, 2, false, true}}},
    CursorCase{"a4_20x5_from_last_cell_3_copies", a4(20, 5, 42, 14.85f), 20, 5, 3,
               {{20, 5, false, true}, {1, 1, true, false}, {1, 2, false, true}}},
    CursorCase{"a4_2x2_five_labels", a4(2, 2, 105, 148.5f), 1, 1, 5,
               {{1, 1, true, false}, {1, 2, false, false}, {2, 1, false, false}, {2, 2, false, true},
                {1, 1, true, true}}}),
    [](const auto& info) { return info.param.name; });

// A new row starts white: the strip's right cell is empty after the flush of copy 3.
TEST(PrintSheetPicture, ANewRowOrSheetStartsWhiteAndCountsItsLabels) {
    // Two 40-pixel cells, with x=20 in the left and x=60 in the right. The strip is 40 × 20 / 50 =
    // 16 high. The third copy starts a new row, so the count drops to 1 and the right cell is
    // white again.
    PrintSheet sheet(labelPrinter(50, 20, 2), 40);
    QImage black(40, 16, QImage::Format_RGB888);
    black.fill(Qt::black);
    sheet.placeInStrip(black, false);
    sheet.placeInStrip(black, false);
    EXPECT_EQ(sheet.labelsPlaced(), 2);
    EXPECT_EQ(sheet.picture().pixelColor(60, 8), QColor(Qt::black));
    sheet.placeInStrip(black, true);
    EXPECT_EQ(sheet.labelsPlaced(), 1);
    EXPECT_EQ(sheet.picture().pixelColor(20, 8), QColor(Qt::black));
    EXPECT_EQ(sheet.picture().pixelColor(60, 8), QColor(Qt::white));
}

// The stretch copies pixels: a two-colour label stays two colours.
TEST(PrintSheetPicture, StretchesWithoutSmoothing) {
    // A 3-pixel checker, 50 × 63, is stretched into a 50 × 20 cell; any smoothing would produce
    // grey pixels.
    PrintSheet sheet(labelPrinter(50, 20, 1), 50);
    QImage checker(50, 63, QImage::Format_RGB888);
    for (int y = 0; y < 63; ++y)
        for (int x = 0; x < 50; ++x) checker.setPixelColor(x, y, (x / 3 + y / 3) % 2 ? Qt::black : Qt::white);
    sheet.placeInStrip(checker, true);
    for (int y = 0; y < sheet.picture().height(); ++y)
        for (int x = 0; x < sheet.picture().width(); ++x) {
            const QColor c = sheet.picture().pixelColor(x, y);
            ASSERT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white)) << x << "," << y;
        }
}

// ---- Paper, millimetres to dots, centring, rectangles -----------------------

TEST(PrintPaper, TenthsOfAMillimetreForBothKindsOfPaper) {
    // Given as {height, width}. For 50.5 × 20.7 with 3 columns and margins 2 and 3: 50 × 3 + 5 =
    // 155 mm → 1550, and 20 mm → 200. The fractions are dropped.
    EXPECT_EQ(labelPrinterPaper(labelPrinter(50, 20, 1)), (PaperTenths{200, 500}));
    // Whole millimetres of the label times the columns, plus the margins.
    EXPECT_EQ(labelPrinterPaper(labelPrinter(50.5f, 20.7f, 3, 2, 3)), (PaperTenths{200, 1550}));
    EXPECT_EQ(sheetPaper(210, 297), (PaperTenths{2970, 2100}));
    EXPECT_EQ(sheetPaper(3276, 297), (PaperTenths{2970, 32760}));
}

// 3277 mm is 32770 tenths, past the signed 16-bit maximum of 32767. A strip of 4 × 999 mm is
// 39960.
TEST(PrintPaper, BeyondSixteenBitFieldsIsRefused) {
    EXPECT_THROW(sheetPaper(3277, 297), LabelError);
    EXPECT_THROW(sheetPaper(210, 3277), LabelError);
    EXPECT_THROW(labelPrinterPaper(labelPrinter(999, 20, 4)), LabelError);
}

struct LeftEdgeCase {
    std::string name;
    PrintLayout layout;
    double pageMm;
    bool centre;
    double expected;
};

class StripLeftEdge : public ::testing::TestWithParam<LeftEdgeCase> {};

TEST_P(StripLeftEdge, CentresOnAWiderPrinterOnlyWhenAsked) {
    const LeftEdgeCase& c = GetParam();
    EXPECT_DOUBLE_EQ(double(stripLeftEdgeMm(c.layout, c.pageMm, c.centre)), c.expected);
}

// The centred offset is (page − label − margins) / 2 + left margin. On 104 mm: (104 − 50) / 2 =
// 27. On four inches: (101.6 − 50) / 2 + 2 = 27.8. A printer narrower than the strip (80 < 106)
// keeps just the left margin, 3.
INSTANTIATE_TEST_SUITE_P(Printers, StripLeftEdge, ::testing::Values(
    LeftEdgeCase{"wide_104_centred", labelPrinter(50, 20, 1), 104, true, 27},
    LeftEdgeCase{"wide_104_not_centred", labelPrinter(50, 20, 1), 104, false, 0},
    LeftEdgeCase{"exactly_as_wide", labelPrinter(50, 20, 1), 50, true, 0},
    // (105 - 50) / 2 = 27.5, unrounded (dots round it once), plus the left margin 2.
    LeftEdgeCase{"half_millimetre_kept", labelPrinter(46, 20, 1, 2, 2), 105, true, 29.5},
    LeftEdgeCase{"four_inches", labelPrinter(46, 20, 1, 2, 2), 101.6, true, 27.8},
    LeftEdgeCase{"narrower_printer_keeps_margin", labelPrinter(50, 20, 2, 3, 3), 80, true, 3}),
    [](const auto& info) { return info.param.name; });

TEST(PrintRectangles, MillimetresBecomeDotsOfThePrintingPrinter) {
    EXPECT_EQ(millimetresToDots(27, 203), 215);  // 27 x 0.3937008 x 203 / 10 = 215.78
    EXPECT_EQ(millimetresToDots(25.4L, 300), 300);  // 0.3937008 is a little over 1/2.54: 300.0000096
    EXPECT_EQ(mediaWidthMm(10400), 104);
    EXPECT_DOUBLE_EQ(double(mediaWidthMm(10160)), 101.6);  // 4 inches, not rounded to 102
    EXPECT_DOUBLE_EQ(double(mediaWidthMm(10250)), 102.5);
    // Left 27 mm → 215 dots and right 77 mm → 615, so the width is 400. The height is 20 mm → 159.
    // Edges are truncated, then subtracted.
    EXPECT_EQ(stripTargetRect(labelPrinter(50, 20, 1), 27, {203, 203}), QRect(215, 0, 400, 159));
    const PrintLayout sheet = a4(3, 2, 105, 99);
    // At 300 dpi, 210 mm → 2480.3 → 2480 and 297 mm → 3507.9 → 3507.
    EXPECT_EQ(sheetTargetRect(sheet, {300, 300}), QRect(0, 0, 2480, 3507));
    // x at 600 dpi, y at 300. The margins of 10 mm give 236 and 118. The right edge is 10 + 2 × 95
    // = 200 mm → 4724, and the bottom edge is 10 + 2 × 100 = 210 mm → 2480.
    EXPECT_EQ(sheetTargetRect(a4(2, 2, 95, 100, 10, 10), {600, 300}), QRect(236, 118, 4724 - 236, 2480 - 118));
}

TEST(PrintPace, SixtyThousandMillisecondsSharedByTheRowsOfAMinute) {
    const std::vector<std::pair<int, int>> paces = {{120, 500}, {90, 666}, {60, 1000}, {50, 1200},
                                                    {40, 1500}, {30, 2000}, {20, 3000}, {10, 6000}};
    // 60000 / rows, truncated: 90 rows → 666.
    for (const auto& [rows, ms] : paces) EXPECT_EQ(paceMilliseconds(rows), ms) << rows;
}

}  // namespace
}  // namespace tervona::label
