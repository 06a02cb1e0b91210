#pragma once

#include <cstdint>

namespace tervona::encode {

// QR data modes, in their historic order. The encoder only produces
// qmNumeric, qmAlphanumeric and qmByte.
enum class TMode : std::uint8_t {
    qmTerminator,
    qmNumeric,
    qmAlphanumeric,
    qmStructuredAppend,
    qmByte,
    qmECI,
    qmKanji,
    qmFNC1FirstPosition,
    qmFNC1SecondPosition,
    qmHanzi,
};

// The 4-bit mode indicator written at the start of a segment.
int ModeIndicatorBits(TMode mode);

// Width of the character count field for the mode at a version (1 to 40).
int CharacterCountBits(TMode mode, int version);

// "numeric", "alphanumeric", "byte", ... for messages and the command line.
const char* ModeName(TMode mode);

}  // namespace tervona::encode
