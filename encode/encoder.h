#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encode/bit_array.h"
#include "encode/byte_matrix.h"
#include "encode/data_segment.h"
#include "encode/error_correction_level.h"
#include "encode/module_grid.h"
#include "encode/qr_code.h"
#include "encode/qr_code_encoding.h"

namespace tervona::encode {

// Encodes one content into one QR Code symbol: one segment, the smallest
// version that holds it, the mask with the lowest penalty.
class TEncoder {
public:
    // Fills result with level, mode, version, mask and matrix; throws
    // ContentTooLong when no version holds the content.
    void Encode(const std::u16string& content, TQRCodeEncoding encoding, TQRCode& result,
                const TErrorCorrectionLevel& ecLevel);
    // The same for a segment made already (a GS1 element string).
    void Encode(const TDataSegment& segment, TQRCode& result, const TErrorCorrectionLevel& ecLevel);

    // The smallest version that holds the segment with its header and its
    // count field at that version's width; 0 when none does.
    static int ChooseSegmentVersion(const TDataSegment& segment, const TErrorCorrectionLevel& ecLevel);
    // The FNC1 mode indicator when the segment follows one, mode indicator, character count, data bits, terminator and pad bytes:
    // the data codewords of the version.
    static std::vector<std::uint8_t> MakeDataCodewords(const TDataSegment& segment, int version,
                                                       const TErrorCorrectionLevel& ecLevel);
    // Blocks, check codewords and interleaving: the final codeword sequence.
    static TBitArray InterleaveWithECBytes(const std::vector<std::uint8_t>& dataCodewords, int version,
                                           const TErrorCorrectionLevel& ecLevel);
    // Tries the eight masks in order and keeps the first with the lowest
    // penalty; symbol receives that mask's complete symbol.
    static int ChooseMaskPattern(const TBitArray& finalBits, const TErrorCorrectionLevel& ecLevel, int version,
                                 TModuleGrid& symbol);
    static int CalculateMaskPenalty(const TByteMatrix& matrix);
};

}  // namespace tervona::encode
