#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tervona::verify {

// The bytes a Code 16K symbol holds: `mode` is the mode of its first
// character (0 code set A, 1 B, 2 C, 3 B and 4 C after a leading FNC1, 5 C
// after one character in B, 6 C after two in B), `data` the values after
// it up to the check characters, padding included. The Code 128 character
// sets with their code set changes, shifts and FNC4 (the next character, or
// all after a double FNC4, plus 128); FNC1 after the first position as a
// group separator (0x1D). Nothing for anything malformed: a value no code
// set has, a padding character followed by data, a shift or FNC4 left
// hanging, FNC2 or FNC3 (no bytes say what they mean).
std::optional<std::string> code16kBytes(int mode, const std::vector<int>& data);

// Whether a symbol of `mode` begins with FNC1 in first position (a GS1
// symbol): modes 3 and 4.
inline bool code16kStartsWithFnc1(int mode) { return mode == 3 || mode == 4; }

}  // namespace tervona::verify
