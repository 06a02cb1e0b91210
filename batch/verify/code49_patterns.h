#pragma once

#include <cstdint>

namespace tervona::verify {

// The Code 49 symbol characters by value (0-2400, a pair of characters
// 0-48 as 49 x first + second): their 8 element widths from the first bar,
// as decimal digits, 16 modules in all. A row's characters are of even or
// odd parity (the widths of their bars add up to an even or odd number) as
// its place in the symbol says.
extern const std::uint32_t kCode49EvenPatterns[2401];
extern const std::uint32_t kCode49OddPatterns[2401];

}  // namespace tervona::verify
