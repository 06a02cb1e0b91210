#pragma once

#include <cstdint>
#include <string>

#include "encode/bit_array.h"
#include "encode/mode.h"
#include "encode/qr_code_encoding.h"

namespace tervona::encode {

// The one data segment of a symbol: the mode and encoding chosen for a
// content, and what of the content the segment carries.
class TDataSegment {
public:
    // Chooses mode and encoding, drops the code units the segment can't
    // carry (without notice) and converts the rest.
    static TDataSegment FromContent(const std::u16string& content, TQRCodeEncoding encoding);
    // A GS1 element string as readers hand it on (GS, 0x1D, between fields)
    // after an FNC1 in first position: numeric mode for digits only,
    // alphanumeric mode where every character has a value there (GS as "%",
    // a "%" of the data doubled), else byte mode with GS as it is.
    static TDataSegment ForGs1(const std::string& carried);

    // The mode for a content; for qrAuto also settles the encoding.
    static TMode ChooseMode(const std::u16string& content, TQRCodeEncoding& encoding);
    // The value of a character of the alphanumeric set, or -1.
    static int AlphanumericValue(char16_t c);

    TMode Mode() const { return FMode; }
    TQRCodeEncoding Encoding() const { return FEncoding; }
    // The segment follows the mode indicator of an FNC1 in first position.
    bool Fnc1First() const { return FFnc1First; }
    // Numeric and alphanumeric: the kept characters (ASCII). Byte: the bytes.
    const std::string& Payload() const { return FPayload; }
    // Characters kept, or bytes for byte mode (a byte order mark included).
    // Counted in 64 bits: a content far beyond any symbol's capacity (a file
    // of hundreds of megabytes) must count as too long, not wrap around.
    std::int64_t CharacterCount() const { return static_cast<std::int64_t>(FPayload.size()); }
    std::int64_t DataBitCount() const;
    void AppendDataBits(TBitArray& bits) const;

private:
    TDataSegment(TMode mode, TQRCodeEncoding encoding, std::string payload)
        : FMode(mode), FEncoding(encoding), FPayload(std::move(payload)) {}

    TMode FMode;
    TQRCodeEncoding FEncoding;
    std::string FPayload;
    bool FFnc1First = false;
};

}  // namespace tervona::encode
