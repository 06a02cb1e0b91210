// The print sheet of a run, and the layouts that leave none.
#include "label/print_sheet.h"

#include <gtest/gtest.h>

#include <optional>

#include "label/label_error.h"

namespace tervona::label {
namespace {

struct SheetCase {
    const char* name;
    int pictureWidthPx;
    bool a4Sheet;
    float labelWidthMm;
    float labelHeightMm;
    int labelColumns;
    int sheetRows;
    int sheetColumns;
    std::optional<QSize> size;  // nothing: the run is refused
};

label::PrintLayout layoutOf(const SheetCase& c) {
    label::PrintLayout layout;
    layout.a4Sheet = c.a4Sheet;
    layout.labelWidthMm = c.labelWidthMm;
    layout.labelHeightMm = c.labelHeightMm;
    layout.labelColumns = c.labelColumns;
    layout.sheetRows = c.sheetRows;
    layout.sheetColumns = c.sheetColumns;
    return layout;
}

class PrintSheetSizeTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(PrintSheetSizeTest, FollowsTheLayout) {
    const SheetCase& c = GetParam();
    if (c.size) EXPECT_EQ(printSheetSize(layoutOf(c), c.pictureWidthPx), *c.size);
    else EXPECT_THROW(printSheetSize(layoutOf(c), c.pictureWidthPx), LabelError);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PrintSheetSizeTest,
    ::testing::Values(
        // 220 x 20 / 50 = 88 pixels per label row, three labels across.
        SheetCase{"LabelPrinter", 220, false, 50, 20, 3, 0, 0, QSize(660, 88)},
        // A cell of 47.5 x 14.1 mm: 220 x 14.1 / 47.5 = 65.30..., times 19 rows = 1240.75.
        SheetCase{"A4FourByNineteen", 220, true, 47.5f, 14.1f, 1, 19, 4, QSize(880, 1240)},
        SheetCase{"LabelWidthZero", 220, false, 0, 20, 1, 0, 0, std::nullopt},
        SheetCase{"A4MarginsLeaveNoCell", 220, true, -5, 14, 1, 19, 4, std::nullopt},
        SheetCase{"A4NoRows", 220, true, 50, 14, 1, 0, 4, std::nullopt},
        SheetCase{"TooLargeToPaint", 30000, false, 50, 20, 4, 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::label
