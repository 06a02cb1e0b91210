#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tervona::verify {

// The bytes that the data codewords of a QR Code symbol of `version` carry:
// the data of its segments one after the other, as zbar hands them on in
// binary mode. Numeric and alphanumeric characters as ASCII (in a GS1 symbol
// "%" as the field separator GS), byte segments as they are, Kanji as their
// two Shift JIS bytes. Nothing for what zbar would not hand on as it stands
// (an ECI other than UTF-8, Kanji under UTF-8, one symbol of a structured
// append sequence, an FNC1 in second position), nor when the stream is not well formed: an unknown mode, a count
// that runs past the codewords, a digit group or character value out of range.
// `fnc1First`, when given, tells whether the stream began with FNC1 in
// first position (a GS1 symbol).
std::optional<std::string> qrSegmentBytes(std::span<const std::uint8_t> dataCodewords, int version,
                                          bool* fnc1First = nullptr);

}  // namespace tervona::verify
