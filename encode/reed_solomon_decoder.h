#pragma once

#include <cstdint>
#include <span>

#include "encode/generic_gf.h"

namespace tervona::encode {

// Corrects one block in place over `field`: data codewords followed by
// ecCodewords check codewords (at most 70), generator roots
// alpha^base .. alpha^(base + ecCodewords - 1) with the field's generator
// base. At most maxErrors codewords are corrected. Returns the number of
// codewords corrected, or -1 when the block holds more errors than that (the
// block is then left as it was).
int CorrectReedSolomonBlock(const TGenericGF& field, std::span<std::uint8_t> block, int ecCodewords, int maxErrors);

// Corrects one block of a QR Code symbol in place: data codewords followed
// by ecCodewords check codewords, over the field of QR Code (generator roots
// alpha^0 .. alpha^(ecCodewords - 1)), which never has more than 30 check
// codewords. At most maxErrors codewords are corrected, which may be fewer
// than ecCodewords / 2 where a small symbol keeps check codewords back
// against misreading. Returns as the general form does.
int CorrectReedSolomonBlock(std::span<std::uint8_t> block, int ecCodewords, int maxErrors);

}  // namespace tervona::encode
