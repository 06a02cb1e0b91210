#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "encode/ec_blocks.h"
#include "encode/error_correction_level.h"

namespace tervona::encode {

// One QR Code version (1 to 40): its block structures for the levels
// L, M, Q, H (ISO/IEC 18004 Table 9) and its alignment pattern centres
// (Annex E). The 40 versions are built once and shared.
class TVersion {
public:
    TVersion(int versionNumber, std::vector<int> alignmentPatternCenters, std::array<TECBlocks, 4> ecBlocks);

    // The shared object of a version from 1 to 40.
    static const TVersion& GetVersionForNumber(int versionNumber);
    // The first version whose data codewords at the level hold numInputBits
    // (rounded up to bytes); 0 when none does.
    static int ChooseVersion(std::int64_t numInputBits, const TErrorCorrectionLevel& ecLevel);

    int GetVersionNumber() const { return FVersionNumber; }
    const std::vector<int>& GetAlignmentPatternCenters() const { return FAlignmentPatternCenters; }
    int GetTotalCodewords() const { return FTotalCodewords; }
    // EC codewords per block at level L.
    int GetECCodewords() const { return FECCodewords; }
    // L, M, Q, H.
    const std::array<TECBlocks, 4>& GetECBlocks() const { return FECBlocks; }
    const TECBlocks& GetECBlocksForLevel(const TErrorCorrectionLevel& ecLevel) const {
        return FECBlocks[ecLevel.Ordinal()];
    }
    // Data codewords at the level: total minus the level's EC codewords.
    int GetDataCodewords(const TErrorCorrectionLevel& ecLevel) const {
        return FTotalCodewords - GetECBlocksForLevel(ecLevel).GetTotalECCodewords();
    }
    int GetDimensionForVersion() const { return 17 + 4 * FVersionNumber; }

private:
    int FVersionNumber;
    std::vector<int> FAlignmentPatternCenters;
    std::array<TECBlocks, 4> FECBlocks;
    int FTotalCodewords;
    int FECCodewords;
};

}  // namespace tervona::encode
