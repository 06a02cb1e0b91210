#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "encode/block_pair.h"

namespace tervona::encode {

// Splits the data codewords into numBlocks blocks for a symbol of
// totalCodewords codewords (the later blocks one data codeword longer where
// the split isn't even) and computes each block's check codewords.
std::vector<TBlockPair> SplitIntoBlocks(std::span<const std::uint8_t> dataCodewords, int totalCodewords,
                                        int numBlocks);

// The final codeword sequence: data codeword k of every block that has one,
// for k = 0, 1, ...; then check codeword k of every block.
std::vector<std::uint8_t> InterleaveBlocks(const std::vector<TBlockPair>& blocks);

}  // namespace tervona::encode
