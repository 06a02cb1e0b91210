#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tervona::verify {

// The bytes that the data codewords of a Code One symbol (versions A to H)
// carry, taken through its encodation modes: ASCII with its double digits
// and upper shift, C40, Text and EDI triplets with their shifts, Decimal
// bits, and counted Byte fields; pad codewords end the data. Nothing for
// what we do not hand on as bytes (FNC1, structured append, ECI, reader
// programming) nor for a stream that is not well formed: a value out of
// range, a count or a shift that runs past the codewords, anything but pads
// after the first pad.
std::optional<std::string> codeOneDataBytes(std::span<const std::uint8_t> dataCodewords);

}  // namespace tervona::verify
