/*
 * Builds the QR codeword sequence from the data codewords. SplitIntoBlocks cuts the data into
 * blocks and computes each block's Reed–Solomon check codewords over the QR code's GF(256).
 * InterleaveBlocks then reads the blocks round-robin, data codewords first and check codewords
 * after, into one sequence.
 */
#include "encode/interleaving.h"

#include <algorithm>

#include "encode/generic_gf.h"
#include "encode/reed_solomon_encoder.h"

namespace tervona::encode {

namespace {

std::vector<std::uint8_t> CheckCodewords(std::span<const std::uint8_t> data, int ecBytes) {
    // One encoder per thread keeps its generator polynomials between blocks.
    thread_local TReedSolomonEncoder encoder(CreateQRCodeField256());
    std::vector<int> toEncode(data.begin(), data.end());
    // The data is padded with ecBytes zeros; after Encode, those tail positions are returned as
    // the block's check codewords.
    toEncode.resize(data.size() + ecBytes, 0);
    encoder.Encode(toEncode, ecBytes);
    return std::vector<std::uint8_t>(toEncode.end() - ecBytes, toEncode.end());
}

}  // namespace

std::vector<TBlockPair> SplitIntoBlocks(std::span<const std::uint8_t> dataCodewords, int totalCodewords,
                                        int numBlocks) {
    const int dataCount = static_cast<int>(dataCodewords.size());
    // Every block gets the same number of check codewords. For example, 134 codewords with 62 data
    // codewords in 4 blocks gives 33 - 15 = 18.
    const int ecBytes = totalCodewords / numBlocks - dataCount / numBlocks;
    const int longBlocks = totalCodewords % numBlocks;
    std::vector<TBlockPair> blocks;
    blocks.reserve(numBlocks);
    std::size_t offset = 0;
    for (int block = 0; block < numBlocks; ++block) {
        // The last longBlocks blocks take one extra data codeword. With 134 % 4 = 2, blocks 2 and
        // 3 hold 16 and blocks 0 and 1 hold 15, which is 62 in all.
        const std::size_t size = dataCount / numBlocks + (block >= numBlocks - longBlocks ? 1 : 0);
        const std::span<const std::uint8_t> data = dataCodewords.subspan(offset, size);
        blocks.emplace_back(std::vector<std::uint8_t>(data.begin(), data.end()), CheckCodewords(data, ecBytes));
        offset += size;
    }
    return blocks;
}

std::vector<std::uint8_t> InterleaveBlocks(const std::vector<TBlockPair>& blocks) {
    std::size_t longestData = 0, longestCheck = 0, total = 0;
    for (const TBlockPair& block : blocks) {
        longestData = std::max(longestData, block.GetDataBytes().size());
        longestCheck = std::max(longestCheck, block.GetErrorCorrectionBytes().size());
        total += block.GetDataBytes().size() + block.GetErrorCorrectionBytes().size();
    }
    std::vector<std::uint8_t> sequence;
    sequence.reserve(total);
    // Shorter blocks drop out of later rounds: with data sizes 15, 15, 16, 16, round k = 15 takes
    // codewords from blocks 2 and 3 only.
    for (std::size_t k = 0; k < longestData; ++k) {
        for (const TBlockPair& block : blocks) {
            if (k < block.GetDataBytes().size()) sequence.push_back(block.GetDataBytes()[k]);
        }
    }
    for (std::size_t k = 0; k < longestCheck; ++k) {
        for (const TBlockPair& block : blocks) {
            if (k < block.GetErrorCorrectionBytes().size()) sequence.push_back(block.GetErrorCorrectionBytes()[k]);
        }
    }
    return sequence;
}

}  // namespace tervona::encode
