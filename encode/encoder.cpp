/*
 * Builds one QR Code symbol from a single data segment in a fixed order. It picks the smallest
 * version at the level that holds the segment, then fills that version's data codewords. Next it
 * splits them into blocks with check codewords and interleaves them. Last it places the bits and
 * keeps the mask with the lowest penalty. Every later step needs the version first, since it sets
 * the count field width, the codeword capacity and the block layout. result is written only after
 * all steps have run.
 */
#include "encode/encoder.h"

#include <limits>

#include "encode/content_too_long.h"
#include "encode/interleaving.h"
#include "encode/mask_penalty.h"
#include "encode/matrix_util.h"
#include "encode/version.h"

namespace tervona::encode {

void TEncoder::Encode(const std::u16string& content, TQRCodeEncoding encoding, TQRCode& result,
                      const TErrorCorrectionLevel& ecLevel) {
    Encode(TDataSegment::FromContent(content, encoding), result, ecLevel);
}

void TEncoder::Encode(const TDataSegment& segment, TQRCode& result, const TErrorCorrectionLevel& ecLevel) {
    const int version = ChooseSegmentVersion(segment, ecLevel);
    // Version 0 means nothing fits, and the throw leaves result untouched.
    if (version == 0) throw ContentTooLong();
    const TBitArray finalBits = InterleaveWithECBytes(MakeDataCodewords(segment, version, ecLevel), version, ecLevel);
    TModuleGrid symbol;
    const int maskPattern = ChooseMaskPattern(finalBits, ecLevel, version, symbol);
    TByteMatrix matrix(symbol.Width(), symbol.Height());
    symbol.ToByteMatrix(matrix);
    result.SetECLevel(ecLevel);
    result.SetMode(segment.Mode());
    result.SetVersion(version);
    result.SetMaskPattern(maskPattern);
    result.SetMatrix(std::move(matrix));
}

int TEncoder::ChooseSegmentVersion(const TDataSegment& segment, const TErrorCorrectionLevel& ecLevel) {
    // Takes the 4-bit mode indicator, 4 more bits for an FNC1 indicator, and the data bits; of the
    // header, only the count field width depends on the version.
    const std::int64_t fixedBits = (segment.Fnc1First() ? 8 : 4) + segment.DataBitCount();
    // The first pass sizes the count field as for version 1. The second re-sizes it at the
    // provisional version, which may use a wider field. A failed first pass ends at 0, since wider
    // fields only add bits.
    const int provisional = TVersion::ChooseVersion(fixedBits + CharacterCountBits(segment.Mode(), 1), ecLevel);
    if (provisional == 0) return 0;
    return TVersion::ChooseVersion(fixedBits + CharacterCountBits(segment.Mode(), provisional), ecLevel);
}

std::vector<std::uint8_t> TEncoder::MakeDataCodewords(const TDataSegment& segment, int version,
                                                      const TErrorCorrectionLevel& ecLevel) {
    const int dataCodewords = TVersion::GetVersionForNumber(version).GetDataCodewords(ecLevel);
    const int capacity = 8 * dataCodewords;
    TBitArray bits;
    bits.Reserve(capacity);
    if (segment.Fnc1First()) bits.AppendBits(ModeIndicatorBits(TMode::qmFNC1FirstPosition), 4);
    bits.AppendBits(ModeIndicatorBits(segment.Mode()), 4);
    // The count fits its field because the version was chosen with this field width included.
    bits.AppendBits(static_cast<std::uint32_t>(segment.CharacterCount()), CharacterCountBits(segment.Mode(), version));
    segment.AppendDataBits(bits);
    // Terminator (up to four 0 bits), 0 bits to a byte boundary, then pad bytes.
    bits.AppendBits(0, std::min(4, capacity - bits.GetSize()));
    // Zero bits up to the next byte boundary: 45 bits become 48.
    bits.AppendBits(0, (8 - bits.GetSize() % 8) % 8);
    // Pad bytes alternate 0xEC and 0x11. Capacity is a multiple of 8 and the bits are byte
    // aligned, so the loop ends exactly at capacity.
    for (int pad = 0; bits.GetSize() < capacity; pad ^= 1) bits.AppendBits(pad == 0 ? 0xEC : 0x11, 8);
    std::vector<std::uint8_t> codewords(dataCodewords);
    bits.ToBytes(0, codewords, 0, dataCodewords);
    return codewords;
}

TBitArray TEncoder::InterleaveWithECBytes(const std::vector<std::uint8_t>& dataCodewords, int version,
                                          const TErrorCorrectionLevel& ecLevel) {
    const TVersion& layout = TVersion::GetVersionForNumber(version);
    // The split gets the version's total codeword count and its block count for the level.
    const std::vector<std::uint8_t> sequence = InterleaveBlocks(SplitIntoBlocks(
        dataCodewords, layout.GetTotalCodewords(), layout.GetECBlocksForLevel(ecLevel).GetNumBlocks()));
    TBitArray bits;
    bits.Reserve(8 * static_cast<int>(sequence.size()));
    for (const std::uint8_t codeword : sequence) bits.AppendBits(codeword, 8);
    return bits;
}

int TEncoder::ChooseMaskPattern(const TBitArray& finalBits, const TErrorCorrectionLevel& ecLevel, int version,
                                TModuleGrid& symbol) {
    const TModuleGrid placedData = TMatrixUtil::PlaceDataBits(finalBits, version);
    int bestPenalty = std::numeric_limits<int>::max();
    int bestMask = -1;
    TModuleGrid trial;
    // Strict less-than keeps the first mask among equal penalties. The swap hands the winning
    // symbol to the caller and leaves the previous one in trial as the next build target.
    for (int mask = 0; mask < 8; ++mask) {
        TMatrixUtil::BuildMaskedSymbol(placedData, ecLevel, version, mask, trial);
        const int penalty = tervona::encode::CalculateMaskPenalty(trial);
        if (penalty < bestPenalty) {
            bestPenalty = penalty;
            bestMask = mask;
            std::swap(symbol, trial);
        }
    }
    return bestMask;
}

int TEncoder::CalculateMaskPenalty(const TByteMatrix& matrix) {
    // Scores an existing matrix the same way ChooseMaskPattern scores each trial.
    return tervona::encode::CalculateMaskPenalty(TModuleGrid::FromByteMatrix(matrix));
}

}  // namespace tervona::encode
