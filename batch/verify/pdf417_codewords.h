#pragma once

#include <cstdint>

namespace tervona::verify {

// A PDF417 codeword as its 17 modules show it: four bars and four spaces,
// first module dark, last light. Each row of a symbol draws its codewords
// from one of three clusters (0, 3 and 6, taking turns row by row), so a
// pattern names its cluster as well as its value.
struct Pdf417Codeword {
    int value = -1;    // 0..928; -1 when the modules are no codeword of any cluster
    int cluster = -1;  // 0, 1 or 2 for clusters 0, 3 and 6
};

// The codeword whose 17 modules are the low 17 bits of `modules`, first
// module in bit 16 (dark 1).
Pdf417Codeword pdf417Codeword(std::uint32_t modules);

// The 17 modules of a codeword of a cluster (0, 1 or 2), first in bit 16.
std::uint32_t pdf417Modules(int cluster, int value);

// The start pattern (17 modules, first in bit 16) and the stop pattern
// (18 modules, first in bit 17) that open and close every row.
inline constexpr std::uint32_t kPdf417Start = 0x1FEA8;
inline constexpr std::uint32_t kPdf417Stop = 0x3FA29;

}  // namespace tervona::verify
