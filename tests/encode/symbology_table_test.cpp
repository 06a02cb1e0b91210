/*
 * Pins down the twelve-entry symbology list. Positions 0 to 5 use the Qr road with the project's
 * own data-encoding choices as codes, and positions 6 to 11 use the Zint road with zint's
 * symbology constants. Also tested: which positions have no entry, and how a selection updates the
 * remembered zint symbology.
 */
#include "encode/symbology_table.h"

#include <gtest/gtest.h>
#include <zint.h>

namespace tervona::encode {
namespace {

// One expected list entry: its position, the caption shown for it, its road, and the code that
// road uses.
struct EntryCase {
    int position;
    const char* caption;
    SymbolRoad road;
    int code;  // our encoder's data-encoding choice, or zint's symbology constant
};

class SymbologyListEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SymbologyListEntry, HasItsCaptionRoadAndCode) {
    // symbologyEntry gives a pointer into the table, or null for a position outside it, as the
    // test below shows.
    const SymbologyEntry* entry = symbologyEntry(GetParam().position);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, GetParam().caption);
    EXPECT_EQ(entry->road, GetParam().road);
    EXPECT_EQ(entry->code, GetParam().code);
}

// The zint codes come from zint's own header, not from our table.
INSTANTIATE_TEST_SUITE_P(
    ListOrder, SymbologyListEntry,
    ::testing::Values(EntryCase{0, "Auto", SymbolRoad::Qr, 0},
                      EntryCase{1, "Numeric", SymbolRoad::Qr, 1},
                      EntryCase{2, "Alphanumeric", SymbolRoad::Qr, 2},
                      EntryCase{3, "ISO-8859-1", SymbolRoad::Qr, 3},
                      EntryCase{4, "UTF-8 without BOM", SymbolRoad::Qr, 4},
                      EntryCase{5, "UTF-8 with BOM", SymbolRoad::Qr, 5},
                      EntryCase{6, "QR Code", SymbolRoad::Zint, BARCODE_QRCODE},
                      EntryCase{7, "Data Matrix", SymbolRoad::Zint, BARCODE_DATAMATRIX},
                      EntryCase{8, "CODE ONE", SymbolRoad::Zint, BARCODE_CODEONE},
                      EntryCase{9, "CODE16K", SymbolRoad::Zint, BARCODE_CODE16K},
                      EntryCase{10, "CODE49", SymbolRoad::Zint, BARCODE_CODE49},
                      EntryCase{11, "PDF417", SymbolRoad::Zint, BARCODE_PDF417}),
    [](const auto& info) { return std::to_string(info.param.position); });

TEST(SymbologyTable, HoldsTwelveEntries) { EXPECT_EQ(symbologyEntries().size(), 12u); }

// -1 and 12 lie just outside positions 0 to 11; position 11 checks that the last valid entry is
// still found.
TEST(SymbologyTable, PositionsOutsideTheListHaveNoEntry) {
    EXPECT_EQ(symbologyEntry(-1), nullptr);
    EXPECT_EQ(symbologyEntry(12), nullptr);
    EXPECT_EQ(symbologyEntry(11)->caption, "PDF417");
}

// A Zint entry replaces the current value with its code; a Qr entry or a position with no entry
// returns the current value unchanged. Trace: 0 becomes 71 at position 7, stays 71 at position 2
// and at -1, then becomes 55 at position 11. The literals must equal zint's BARCODE_DATAMATRIX and
// BARCODE_PDF417 used above.
TEST(SymbologyTable, OnlyZintEntriesChangeTheZintSymbology) {
    // Data Matrix, then Alphanumeric and back: 71 throughout.
    int zint = 0;
    zint = zintSymbologyAfterSelection(7, zint);
    EXPECT_EQ(zint, 71);
    zint = zintSymbologyAfterSelection(2, zint);
    EXPECT_EQ(zint, 71);
    zint = zintSymbologyAfterSelection(-1, zint);
    EXPECT_EQ(zint, 71);
    EXPECT_EQ(zintSymbologyAfterSelection(11, zint), 55);
}

}  // namespace
}  // namespace tervona::encode
