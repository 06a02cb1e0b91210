#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tervona::verify {

// The bytes that the data codewords of a Code One symbol (versions A to H)
// carry, taken through its encodation modes: ASCII with its double digits
// and upper shift, C40, Text and EDI triplets with their shifts, Decimal
// bits, and counted Byte fields; pad codewords end the data. FNC1 in first
// position holds no byte (see codeOneStartsWithFnc1); after it, FNC1 is a
// group separator (0x1D). Nothing for what we do not hand on as bytes
// (structured append, ECI, reader programming) nor for a stream that is not
// well formed: a value out of range, a count or a shift that runs past the
// codewords, anything but pads after the first pad.
std::optional<std::string> codeOneDataBytes(std::span<const std::uint8_t> dataCodewords);

// FNC1 as an ASCII codeword.
inline constexpr int kCodeOneFnc1 = 232;

// Whether the data begin with FNC1 in first position (a GS1 symbol).
inline bool codeOneStartsWithFnc1(std::span<const std::uint8_t> dataCodewords) {
    return !dataCodewords.empty() && dataCodewords.front() == kCodeOneFnc1;
}

}  // namespace tervona::verify
