#pragma once

#include <cstdint>
#include <span>

namespace tervona::encode {

// Corrects one block of a QR Code symbol in place: data codewords followed
// by ecCodewords check codewords, over the field of QR Code (generator roots
// alpha^0 .. alpha^(ecCodewords - 1)). At most maxErrors codewords are
// corrected, which may be fewer than ecCodewords / 2 where a small symbol
// keeps check codewords back against misreading. Returns the number of
// codewords corrected, or -1 when the block holds more errors than that (the
// block is then left as it was).
int CorrectReedSolomonBlock(std::span<std::uint8_t> block, int ecCodewords, int maxErrors);

}  // namespace tervona::encode
