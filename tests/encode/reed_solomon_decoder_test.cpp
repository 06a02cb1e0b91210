// The block decoder corrects as many wrong codewords as its check codewords
// allow, and refuses one more rather than turn a block into another.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "encode/generic_gf.h"
#include "encode/reed_solomon_decoder.h"
#include "encode/reed_solomon_encoder.h"

namespace tervona::encode {
namespace {

// A block of `data` codewords and `check` check codewords from our encoder.
std::vector<std::uint8_t> encodedBlock(int data, int check, std::mt19937& random) {
    std::vector<int> words(std::size_t(data + check), 0);
    for (int i = 0; i < data; ++i) words[std::size_t(i)] = int(random() % 256);
    TReedSolomonEncoder(CreateQRCodeField256()).Encode(words, check);
    return {words.begin(), words.end()};
}

// `count` codewords at distinct places changed to other values.
std::vector<std::uint8_t> withErrors(std::vector<std::uint8_t> block, int count, std::mt19937& random) {
    std::vector<std::size_t> places(block.size());
    std::iota(places.begin(), places.end(), 0);
    std::shuffle(places.begin(), places.end(), random);
    for (int i = 0; i < count; ++i) block[places[std::size_t(i)]] ^= std::uint8_t(1 + random() % 255);
    return block;
}

struct BlockCase {
    int data;
    int check;
    int maxErrors;  // what the decoder is allowed to correct
};

// Block shapes of real symbols: version 1 at each level (with codewords
// held back at L and M), a middle one and the longest.
const BlockCase kBlocks[] = {
    {19, 7, 2}, {16, 10, 4}, {13, 13, 6}, {9, 17, 8}, {43, 24, 12}, {15, 30, 15}, {123, 30, 15},
};

class ReedSolomonDecoder : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ReedSolomonDecoder, CorrectsUpToItsLimit) {
    const BlockCase& c = GetParam();
    std::mt19937 random(c.data * 31 + c.check);
    for (int trial = 0; trial < 20; ++trial) {
        const std::vector<std::uint8_t> sent = encodedBlock(c.data, c.check, random);
        for (int errors = 0; errors <= c.maxErrors; ++errors) {
            std::vector<std::uint8_t> received = withErrors(sent, errors, random);
            ASSERT_EQ(CorrectReedSolomonBlock(received, c.check, c.maxErrors), errors);
            ASSERT_EQ(received, sent) << errors << " errors";
        }
    }
}

TEST_P(ReedSolomonDecoder, RefusesOneErrorMoreAndLeavesTheBlock) {
    const BlockCase& c = GetParam();
    std::mt19937 random(c.data * 17 + c.check);
    for (int trial = 0; trial < 20; ++trial) {
        const std::vector<std::uint8_t> received = withErrors(encodedBlock(c.data, c.check, random), c.maxErrors + 1, random);
        std::vector<std::uint8_t> block = received;
        EXPECT_EQ(CorrectReedSolomonBlock(block, c.check, c.maxErrors), -1);
        EXPECT_EQ(block, received);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReedSolomonDecoder, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) {
                             return std::to_string(info.param.data) + "Data" + std::to_string(info.param.check) + "Check";
                         });

TEST(ReedSolomonDecoderEdge, RefusesShapesNoSymbolHas) {
    std::vector<std::uint8_t> block(40, 0);
    EXPECT_EQ(CorrectReedSolomonBlock(block, 0, 0), -1);
    EXPECT_EQ(CorrectReedSolomonBlock(block, 31, 15), -1);
    EXPECT_EQ(CorrectReedSolomonBlock(std::span(block).first(10), 10, 5), -1);
    std::vector<std::uint8_t> tooLong(256, 0);
    EXPECT_EQ(CorrectReedSolomonBlock(tooLong, 30, 15), -1);
}

}  // namespace
}  // namespace tervona::encode
