#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encode/content_too_long.h"
#include "encode/mode.h"
#include "encode/qr_code_encoding.h"

namespace tervona::encode {

// One encoded symbol: its modules, one row after the other (Size x Size, no
// quiet zone), and how it was made.
struct TModuleArray {
    int Size = 0;
    std::vector<std::uint8_t> Modules;  // 1 dark, 0 light
    int Version = 0;
    TMode Mode = TMode::qmByte;
    int MaskPattern = 0;
};

// The whole QR encoder for one content and encoding: level L, one segment,
// smallest version. Throws ContentTooLong when no version holds the content.
TModuleArray GenerateModuleArray(const std::u16string& content, TQRCodeEncoding encoding);
// The same for a GS1 element string as readers hand it on (GS between
// fields): FNC1 in first position, then its one segment.
TModuleArray GenerateGs1ModuleArray(const std::string& carried);

// The QR Code generator used by the label composition. The properties may be
// set in any order and any number of times: the symbol is encoded once, from
// the final Data and Encoding, on the first read after a change. A read that
// needs a symbol for content that doesn't fit throws ContentTooLong (again on
// every such read, until the content or encoding changes).
class TQRCodeGenerator {
public:
    TQRCodeGenerator() = default;

    void SetData(const std::u16string& data);
    void SetEncoding(TQRCodeEncoding encoding);
    // Light modules added on each side; values outside 0..100 are ignored.
    void SetQuietZone(int quietZone);

    const std::u16string& Data() const { return FData; }
    TQRCodeEncoding Encoding() const { return FEncoding; }
    int QuietZone() const { return FQuietZone; }

    // Modules per side of the symbol plus twice the quiet zone; 0 while no
    // property has been changed since creation (no symbol yet).
    int Rows() const;
    int Columns() const;
    // True for a dark module; false in the quiet zone and outside the grid.
    bool IsBlack(int row, int column) const;

    // Of the last symbol encoded.
    int Version() const;
    TMode Mode() const;
    int MaskPattern() const;

private:
    void EnsureEncoded() const;

    std::u16string FData;
    TQRCodeEncoding FEncoding = qrAuto;
    int FQuietZone = 4;

    // Set by a change that asks for a new symbol; it is encoded on the next read.
    mutable bool FStale = false;
    mutable TModuleArray FElements;
};

}  // namespace tervona::encode
