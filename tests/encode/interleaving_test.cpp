/*
 * Checks how data codewords are split into Reed–Solomon blocks and interleaved, using version 10
 * at level L as the worked case. SplitIntoBlocks takes the data, the total codeword count and the
 * block count, and returns blocks that each hold data and check codewords. InterleaveBlocks joins
 * them, and TEncoder::InterleaveWithECBytes must yield the same bytes as a bit array. A final test
 * compares block sizes with the block table for every version.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "encode/encoder.h"
#include "encode/generic_gf.h"
#include "encode/interleaving.h"
#include "encode/reed_solomon_encoder.h"
#include "encode/version.h"

namespace tervona::encode {
namespace {

const TErrorCorrectionLevel kLevelL(1);

// Version 10 at level L: 346 codewords, 274 of them data, four blocks.
class Version10Blocks : public ::testing::Test {
protected:
    Version10Blocks() : data(274) {
        std::iota(data.begin(), data.end(), 0);  // codeword i holds i mod 256
        // (346 - 274) / 4 = 18 check codewords per block, leaving 68 or 69 data codewords each.
        blocks = SplitIntoBlocks(data, 346, 4);
    }
    std::vector<std::uint8_t> data;
    std::vector<TBlockPair> blocks;
};

TEST_F(Version10Blocks, TheLaterBlocksHoldOneDataCodewordMore) {
    ASSERT_EQ(blocks.size(), 4u);
    // 68 + 68 + 69 + 69 = 274; the shorter blocks come first.
    const std::size_t sizes[4] = {68, 68, 69, 69};
    std::size_t first = 0;
    for (int b = 0; b < 4; ++b) {
        ASSERT_EQ(blocks[b].GetDataBytes().size(), sizes[b]) << "block " << b;
        EXPECT_EQ(blocks[b].GetErrorCorrectionBytes().size(), 18u) << "block " << b;
        // Blocks take the data codewords in order.
        EXPECT_EQ(blocks[b].GetDataBytes()[0], static_cast<std::uint8_t>(first)) << "block " << b;
        first += sizes[b];
    }
}

TEST_F(Version10Blocks, EachBlockCarriesTheCheckCodewordsOfItsOwnData) {
    TReedSolomonEncoder encoder(CreateQRCodeField256());
    for (const TBlockPair& block : blocks) {
        std::vector<int> codewords(block.GetDataBytes().begin(), block.GetDataBytes().end());
        // Eighteen zero slots follow the data; Encode overwrites them with the remainder of the
        // division.
        codewords.resize(codewords.size() + 18, 0);
        encoder.Encode(codewords, 18);
        EXPECT_TRUE(std::equal(codewords.end() - 18, codewords.end(), block.GetErrorCorrectionBytes().begin()));
    }
}

TEST_F(Version10Blocks, InterleavingTakesCodewordKOfEveryBlockInTurn) {
    const std::vector<std::uint8_t> sequence = InterleaveBlocks(blocks);
    ASSERT_EQ(sequence.size(), 346u);
    // Passes 0 to 67 take one data codeword from each block.
    EXPECT_EQ(sequence[0], blocks[0].GetDataBytes()[0]);
    EXPECT_EQ(sequence[1], blocks[1].GetDataBytes()[0]);
    EXPECT_EQ(sequence[2], blocks[2].GetDataBytes()[0]);
    EXPECT_EQ(sequence[3], blocks[3].GetDataBytes()[0]);
    EXPECT_EQ(sequence[4 * 67 + 3], blocks[3].GetDataBytes()[67]);
    // The 69th pass has only blocks 2 and 3.
    EXPECT_EQ(sequence[272], blocks[2].GetDataBytes()[68]);
    EXPECT_EQ(sequence[273], blocks[3].GetDataBytes()[68]);
    // Then the check codewords, k of every block in turn.
    for (int k = 0; k < 18; ++k) {
        for (int b = 0; b < 4; ++b) {
            // Check codeword k of block b follows all 274 data codewords, at 274 + 4k + b.
            EXPECT_EQ(sequence[274 + 4 * k + b], blocks[b].GetErrorCorrectionBytes()[k]) << k << "," << b;
        }
    }
}

TEST_F(Version10Blocks, TheEncoderInterleavesTheSameWay) {
    const TBitArray bits = TEncoder::InterleaveWithECBytes(data, 10, kLevelL);
    ASSERT_EQ(bits.GetSize(), 8 * 346);
    std::vector<std::uint8_t> bytes(346);
    // ToBytes packs the bits 8 to a byte from bit offset 0, so the result compares directly with
    // the interleaved byte sequence.
    bits.ToBytes(0, bytes, 0, 346);
    EXPECT_EQ(bytes, InterleaveBlocks(blocks));
}

TEST(BlockSplit, FollowsTheTwoGroupsOfTheBlockTableForEveryVersion) {
    for (int version = 1; version <= 40; ++version) {
        const TVersion& v = TVersion::GetVersionForNumber(version);
        const TECBlocks& table = v.GetECBlocksForLevel(kLevelL);
        // The fill value does not matter; only block sizes are compared.
        const std::vector<std::uint8_t> data(v.GetDataCodewords(kLevelL), 0x5A);
        const std::vector<TBlockPair> blocks = SplitIntoBlocks(data, v.GetTotalCodewords(), table.GetNumBlocks());
        std::size_t b = 0;
        for (const TECB& group : table.GetECBlocks()) {
            for (int i = 0; i < group.Count; ++i, ++b) {
                ASSERT_EQ(blocks[b].GetDataBytes().size(), static_cast<std::size_t>(group.DataCodewords))
                    << "version " << version << " block " << b;
                ASSERT_EQ(blocks[b].GetErrorCorrectionBytes().size(),
                          static_cast<std::size_t>(table.GetECCodewordsPerBlock()));
            }
        }
        // Every block produced must belong to a group in the table, with none left over.
        EXPECT_EQ(b, blocks.size());
    }
}

}  // namespace
}  // namespace tervona::encode
