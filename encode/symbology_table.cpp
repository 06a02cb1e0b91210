/*
 * Holds the fixed list of symbologies the user can choose from, with the QR encoding modes first
 * and the zint symbologies after them. Lookups by list position give nullptr outside the list, so
 * a selection of -1 (nothing selected) or an index past the end keeps the previously chosen zint
 * symbology.
 */
#include "encode/symbology_table.h"

#include <array>

namespace tervona::encode {
namespace {

// Entries that omit the last fields take the struct defaults: gs1 true, digitalLink false. Only
// PDF417 sets gs1 to false.
constexpr std::array<SymbologyEntry, 12> kEntries{{
    {"Auto", SymbolRoad::Qr, 0, true, true},
    {"Numeric", SymbolRoad::Qr, 1, true, true},
    {"Alphanumeric", SymbolRoad::Qr, 2, true, true},
    {"ISO-8859-1", SymbolRoad::Qr, 3, true, true},
    {"UTF-8 without BOM", SymbolRoad::Qr, 4, true, true},
    {"UTF-8 with BOM", SymbolRoad::Qr, 5, true, true},
    {"QR Code", SymbolRoad::Zint, 58, true, true},  // BARCODE_QRCODE
    {"Data Matrix", SymbolRoad::Zint, 71},          // BARCODE_DATAMATRIX
    {"CODE ONE", SymbolRoad::Zint, 141},            // BARCODE_CODEONE
    {"CODE16K", SymbolRoad::Zint, 23},              // BARCODE_CODE16K
    {"CODE49", SymbolRoad::Zint, 24},               // BARCODE_CODE49
    {"PDF417", SymbolRoad::Zint, 55, false},        // BARCODE_PDF417
}};

}  // namespace

std::span<const SymbologyEntry> symbologyEntries() { return kEntries; }

const SymbologyEntry* symbologyEntry(int index) {
    if (index < 0 || index >= int(kEntries.size())) return nullptr;
    return &kEntries[std::size_t(index)];
}

// Index 7 (Data Matrix) gives 71; index 2 (a QR encoding) or -1 keeps previousZintSymbology.
int zintSymbologyAfterSelection(int index, int previousZintSymbology) {
    const SymbologyEntry* entry = symbologyEntry(index);
    return entry && entry->road == SymbolRoad::Zint ? entry->code : previousZintSymbology;
}

}  // namespace tervona::encode
