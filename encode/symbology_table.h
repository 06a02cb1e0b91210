#pragma once

#include <span>
#include <string_view>

namespace tervona::encode {

// Which encoder draws an entry of the symbology list.
enum class SymbolRoad { Qr, Zint };

struct SymbologyEntry {
    std::string_view caption;  // as the list shows it
    SymbolRoad road;
    int code;  // the QR data encoding (0..5) or the zint symbology number
    // Makes GS1 symbols (FNC1 first, element strings); zint refuses GS1 data
    // for PDF417 (and the other entries' symbologies accept it).
    bool gs1 = true;
    // Holds a GS1 Digital Link address: the QR Code entries.
    bool digitalLink = false;
};

// The most characters any entry's symbol holds: Code One's version H, all
// digits (QR Code's version 40 holds 7089). A text longer than this, in
// characters or in UTF-8 bytes, cannot become a symbol.
inline constexpr int kLongestContent = 7827;

// The twelve entries of the symbology list, in list order.
std::span<const SymbologyEntry> symbologyEntries();

// The entry at a list position; nullptr outside 0..11 (no entry selected).
const SymbologyEntry* symbologyEntry(int index);

// The zint symbology number after a selection change: the selected entry's
// number for a zint entry, otherwise the previous number unchanged.
int zintSymbologyAfterSelection(int index, int previousZintSymbology);

}  // namespace tervona::encode
