#include "encode/symbology_table.h"

#include <gtest/gtest.h>

namespace tervona::encode {
namespace {

TEST(SymbologyTable, TwelveEntriesInListOrder) {
    const struct {
        const char* caption;
        SymbolRoad road;
        int code;
    } expected[] = {
        {"Auto", SymbolRoad::Qr, 0},          {"Numeric", SymbolRoad::Qr, 1},
        {"Alphanumeric", SymbolRoad::Qr, 2},  {"ISO-8859-1", SymbolRoad::Qr, 3},
        {"UTF-8 without BOM", SymbolRoad::Qr, 4}, {"UTF-8 with BOM", SymbolRoad::Qr, 5},
        {"QR Code", SymbolRoad::Zint, 58},    {"Data Matrix", SymbolRoad::Zint, 71},
        {"CODE ONE", SymbolRoad::Zint, 141},  {"CODE16K", SymbolRoad::Zint, 23},
        {"CODE49", SymbolRoad::Zint, 24},     {"PDF417", SymbolRoad::Zint, 55},
    };
    ASSERT_EQ(symbologyEntries().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(symbologyEntries()[i].caption, expected[i].caption) << i;
        EXPECT_EQ(symbologyEntries()[i].road, expected[i].road) << i;
        EXPECT_EQ(symbologyEntries()[i].code, expected[i].code) << i;
    }
}

TEST(SymbologyTable, PositionsOutsideTheListHaveNoEntry) {
    EXPECT_EQ(symbologyEntry(-1), nullptr);
    EXPECT_EQ(symbologyEntry(12), nullptr);
    EXPECT_EQ(symbologyEntry(11)->caption, "PDF417");
}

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
