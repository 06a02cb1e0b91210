#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tervona::verify {

// The bytes a Code 49 symbol holds: `mode` from its last row (0 begins in
// alphanumeric characters, 2 in numeric, 4 and 5 with the first character
// under Shift 1 or Shift 2), `data` its data characters (0-48) in order,
// padding included. Alphanumeric characters, Shift 1 and Shift 2 for the
// rest of ASCII, the numeric shift into and out of blocks of digits (three
// characters in base 48 for five digits, or four above 100000; two for
// three; one for one); FNC1 after the first position as a group separator (0x1D). Nothing
// for anything malformed: a shift before no character it can shift, a
// numeric block out of range, a mode or function character (FNC2, FNC3,
// appended or grouped symbols) whose meaning no bytes carry.
std::optional<std::string> code49Bytes(int mode, const std::vector<int>& data);

inline constexpr int kCode49Fnc1 = 45;

// Whether a symbol of `mode` whose data characters are `data` begins with
// FNC1 in first position (a GS1 symbol).
inline bool code49StartsWithFnc1(int mode, const std::vector<int>& data) {
    return mode == 0 && !data.empty() && data.front() == kCode49Fnc1;
}

}  // namespace tervona::verify
