/*
 * Holds what one encoding produced: mode, error correction level, version, mask pattern and
 * matrix. The defaults (terminator mode, version 0, mask -1, no matrix) stand until an encoder
 * sets them.
 */
#pragma once

#include <optional>

#include "encode/byte_matrix.h"
#include "encode/error_correction_level.h"
#include "encode/mode.h"

namespace tervona::encode {

// The result of one encoding.
class TQRCode {
public:
    TMode GetMode() const { return FMode; }
    void SetMode(TMode mode) { FMode = mode; }
    const TErrorCorrectionLevel& GetECLevel() const { return FECLevel; }
    void SetECLevel(const TErrorCorrectionLevel& level) { FECLevel.Assign(level); }
    int GetVersion() const { return FVersion; }
    void SetVersion(int version) { FVersion = version; }
    int GetMaskPattern() const { return FMaskPattern; }
    void SetMaskPattern(int maskPattern) { FMaskPattern = maskPattern; }
    // Empty until an encoding has set it.
    const std::optional<TByteMatrix>& GetMatrix() const { return FMatrix; }
    // This non-const overload lets a caller move the matrix out, as GenerateFromSegment does.
    std::optional<TByteMatrix>& GetMatrix() { return FMatrix; }
    void SetMatrix(TByteMatrix matrix) { FMatrix = std::move(matrix); }

private:
    TMode FMode = TMode::qmTerminator;
    TErrorCorrectionLevel FECLevel;
    int FVersion = 0;
    int FMaskPattern = -1;
    std::optional<TByteMatrix> FMatrix;
};

}  // namespace tervona::encode
