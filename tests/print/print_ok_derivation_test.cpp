/*
 * Checks deriveOnOk, which turns the window's field texts and list indices (PrintFields) and the
 * previous layout into an OkDerivation. That result holds the new layout, the margin faults in the
 * order found, whether the window may close, the fields after refilling and zeroing, and the
 * fields after refilling alone. Cases run through one table for the label printer and one for A4
 * sheets. before() gives values no default matches, so any write OK should not make shows up as a
 * mismatch.
 */
#include "print/print_ok_derivation.h"

#include <gtest/gtest.h>

namespace tervona::print {
namespace {

using Faults = std::vector<MarginFault>;

// What OK leaves alone: pace and columns always, sheet rows and columns on a
// label printer. Values unlike any default, so a stray write shows.
label::PrintLayout before() {
    label::PrintLayout layout;
    layout.labelColumns = 3;
    layout.rowsPerMinute = 90;
    layout.sheetRows = 7;
    layout.sheetColumns = 2;
    return layout;
}

// Builds the expected layout for a label printer on top of before(), so pace, columns and sheet
// rows and columns stay as OK must leave them.
label::PrintLayout labelPrinter(float width, float height, int left, int right, int top, int bottom) {
    label::PrintLayout layout = before();
    layout.a4Sheet = false;
    layout.labelWidthMm = width;
    layout.labelHeightMm = height;
    layout.marginLeftMm = left;
    layout.marginRightMm = right;
    layout.marginTopMm = top;
    layout.marginBottomMm = bottom;
    return layout;
}

// Sheet rows and columns here are counts, not list indices: index 9 of the rows list becomes 10.
label::PrintLayout sheet(float cellWidth, float cellHeight, int left, int right, int top, int bottom, int rows, int columns) {
    label::PrintLayout layout = labelPrinter(cellWidth, cellHeight, left, right, top, bottom);
    layout.a4Sheet = true;
    layout.sheetRows = rows;
    layout.sheetColumns = columns;
    return layout;
}

struct OkCase {
    const char* name;
    PrintFields in;
    label::PrintLayout layout;
    Faults faults;
    // Fields not named take PrintFields' defaults, so an empty out means every field is back at
    // its default after refill and zeroing.
    PrintFields out;  // the fields after OK
};

class OkDerivationTest : public ::testing::TestWithParam<OkCase> {};

TEST_P(OkDerivationTest, DerivesLayoutFieldsAndChecks) {
    const OkCase& c = GetParam();
    const OkDerivation d = deriveOnOk(c.in, before());
    // The sizes are compared on their own as well, so a failing case prints the two floats
    // themselves.
    EXPECT_EQ(d.layout, c.layout);
    EXPECT_EQ(d.layout.labelWidthMm, c.layout.labelWidthMm);
    EXPECT_EQ(d.layout.labelHeightMm, c.layout.labelHeightMm);
    EXPECT_EQ(d.faults, c.faults);
    // Closing is allowed exactly when no check found a fault.
    EXPECT_EQ(d.closeAllowed, c.faults.empty());
    EXPECT_EQ(d.fields, c.out);
}

// Label printer cases. Equal sums fail: the margins must leave room for the label.
INSTANTIATE_TEST_SUITE_P(LabelPrinter, OkDerivationTest, ::testing::Values(
    OkCase{"defaults", {}, labelPrinter(50, 20, 0, 0, 0, 0), {}, {}},
    OkCase{"margins_inside",
           {.edt_print_w = "60", .edt_print_h = "30", .edt_print_L = "5", .edt_print_r = "6",
            .edt_print_t = "7", .edt_print_b = "8"},
           labelPrinter(60, 30, 5, 6, 7, 8), {},
           {.edt_print_w = "60", .edt_print_h = "30", .edt_print_L = "5", .edt_print_r = "6",
            .edt_print_t = "7", .edt_print_b = "8"}},
    OkCase{"left_right_equal_width_refused", {.edt_print_L = "25", .edt_print_r = "25"},
           labelPrinter(50, 20, 0, 0, 0, 0), {MarginFault::LeftRight}, {}},
    OkCase{"left_right_one_less_accepted", {.edt_print_L = "25", .edt_print_r = "24"},
           labelPrinter(50, 20, 25, 24, 0, 0), {},
           {.edt_print_L = "25", .edt_print_r = "24"}},
    OkCase{"top_bottom_over_height_refused_keeps_left_right",
           {.edt_print_L = "3", .edt_print_r = "4", .edt_print_t = "15", .edt_print_b = "9"},
           labelPrinter(50, 20, 3, 4, 0, 0), {MarginFault::TopBottom},
           {.edt_print_L = "3", .edt_print_r = "4"}},
    OkCase{"both_checks_fail_in_order",
           {.edt_print_w = "10", .edt_print_h = "10", .edt_print_L = "9", .edt_print_r = "1",
            .edt_print_t = "5", .edt_print_b = "5"},
           labelPrinter(10, 10, 0, 0, 0, 0), {MarginFault::LeftRight, MarginFault::TopBottom},
           {.edt_print_w = "10", .edt_print_h = "10"}},
    OkCase{"zero_width_always_refused", {.edt_print_w = "0"},
           labelPrinter(0, 20, 0, 0, 0, 0), {MarginFault::LeftRight}, {.edt_print_w = "0"}},
    OkCase{"empty_fields_refilled",
           {.edt_print_w = "", .edt_print_h = "", .edt_print_L = "", .edt_print_r = "",
            .edt_print_t = "", .edt_print_b = ""},
           labelPrinter(50, 20, 0, 0, 0, 0), {}, {}},
    OkCase{"blanks_around_digits_read_as_number", {.edt_print_w = " 70", .edt_print_L = "3 "},
           labelPrinter(70, 20, 3, 0, 0, 0), {}, {.edt_print_w = " 70", .edt_print_L = "3 "}},
    OkCase{"sheet_fields_untouched_on_label_printer",
           {.edt_page_w = "", .edt_a4_left = "", .cb_a4_rows = -1},
           labelPrinter(50, 20, 0, 0, 0, 0), {}, {.edt_page_w = "", .edt_a4_left = "", .cb_a4_rows = -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A4 cases: cells share the page inside the margins; no check refuses OK.
INSTANTIATE_TEST_SUITE_P(Sheet, OkDerivationTest, ::testing::Values(
    OkCase{"defaults_give_42_by_14_85", {.cb_a4 = true}, sheet(42.0f, 14.85f, 0, 0, 0, 0, 20, 5), {},
           {.cb_a4 = true}},
    OkCase{"margins_taken_from_the_page",
           {.cb_a4 = true, .edt_a4_left = "10", .edt_a4_right = "10", .edt_a4_top = "7", .edt_a4_bot = "10",
            .cb_a4_rows = 9, .cb_a4_cols = 2},
           sheet(190.0f / 3, 28.0f, 10, 10, 7, 10, 10, 3), {},
           {.cb_a4 = true, .edt_a4_left = "10", .edt_a4_right = "10", .edt_a4_top = "7", .edt_a4_bot = "10",
            .cb_a4_rows = 9, .cb_a4_cols = 2}},
    OkCase{"margins_beyond_the_page_accepted",
           {.cb_a4 = true, .edt_a4_left = "200", .edt_a4_right = "100", .cb_a4_cols = 0},
           sheet(-90.0f, 14.85f, 200, 100, 0, 0, 20, 1), {},
           {.cb_a4 = true, .edt_a4_left = "200", .edt_a4_right = "100", .cb_a4_cols = 0}},
    OkCase{"label_margins_ignored_on_a4", {.cb_a4 = true, .edt_print_w = "0", .edt_print_L = "60"},
           sheet(42.0f, 14.85f, 0, 0, 0, 0, 20, 5), {}, {.cb_a4 = true, .edt_print_w = "0", .edt_print_L = "60"}},
    OkCase{"empty_page_and_margins_refilled",
           {.cb_a4 = true, .edt_page_w = "", .edt_page_h = "", .edt_a4_left = "", .edt_a4_right = "",
            .edt_a4_top = "", .edt_a4_bot = ""},
           sheet(42.0f, 14.85f, 0, 0, 0, 0, 20, 5), {}, {.cb_a4 = true}},
    OkCase{"lists_without_selection_take_their_defaults", {.cb_a4 = true, .cb_a4_rows = -1, .cb_a4_cols = 50},
           sheet(42.0f, 14.85f, 0, 0, 0, 0, 20, 5), {}, {.cb_a4 = true}},
    OkCase{"one_cell_a_page", {.cb_a4 = true, .cb_a4_rows = 0, .cb_a4_cols = 0},
           sheet(210.0f, 297.0f, 0, 0, 0, 0, 1, 1), {}, {.cb_a4 = true, .cb_a4_rows = 0, .cb_a4_cols = 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OkDerivation, FilledFieldsShowRefillsBeforeTheZeroing) {
    // The empty width reads as 50, and 30 + 20 is not below it, so the left-right check fails.
    const PrintFields in{.edt_print_w = "", .edt_print_L = "30", .edt_print_r = "20"};
    const OkDerivation d = deriveOnOk(in, before());
    // The empty width reads as 50, which 30 + 20 does not leave room in.
    EXPECT_EQ(d.filled.edt_print_w, "50");
    EXPECT_EQ(d.filled.edt_print_L, "30");
    EXPECT_EQ(d.fields.edt_print_L, "0");
    EXPECT_EQ(d.fields.edt_print_r, "0");
}

TEST(OkDerivation, MessagesAndZeroedFieldsOfEachCheck) {
    EXPECT_EQ(marginFaultMessage(MarginFault::LeftRight), QStringLiteral("左边距与右边距的和不能大于总宽度！"));
    EXPECT_EQ(marginFaultMessage(MarginFault::TopBottom), QStringLiteral("上边距与下边距的和不能大于总高度！"));
    // marginFieldsOf gives the pair of PrintFields members a fault zeroes, as pointers to members.
    EXPECT_EQ(marginFieldsOf(MarginFault::LeftRight).first, &PrintFields::edt_print_L);
    EXPECT_EQ(marginFieldsOf(MarginFault::LeftRight).second, &PrintFields::edt_print_r);
    EXPECT_EQ(marginFieldsOf(MarginFault::TopBottom).first, &PrintFields::edt_print_t);
    EXPECT_EQ(marginFieldsOf(MarginFault::TopBottom).second, &PrintFields::edt_print_b);
}

}  // namespace
}  // namespace tervona::print
