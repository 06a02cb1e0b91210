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

// Another field and other roots: Code One's (x^8 + x^5 + x^3 + x^2 + 1,
// roots from alpha^0) with its blocks of up to 70 check codewords, and the
// same field with roots from alpha^1, so that the generator base counts.
TEST(ReedSolomonDecoderFields, CorrectsUpToHalfTheCheckCodewordsInAnyField) {
    const TGenericGF codeOne(0x12D, 256, 0), fromAlpha1(0x12D, 256, 1);
    const BlockCase shapes[] = {{10, 10, 5}, {44, 26, 13}, {185, 70, 35}};
    for (const TGenericGF* field : {&codeOne, &fromAlpha1})
        for (const BlockCase& c : shapes) {
            std::mt19937 random(c.data + c.check + field->GetGeneratorBase());
            for (int trial = 0; trial < 5; ++trial) {
                std::vector<int> words(std::size_t(c.data + c.check), 0);
                for (int i = 0; i < c.data; ++i) words[std::size_t(i)] = int(random() % 256);
                TReedSolomonEncoder(*field).Encode(words, c.check);
                const std::vector<std::uint8_t> sent(words.begin(), words.end());
                std::vector<std::uint8_t> received = withErrors(sent, c.maxErrors, random);
                ASSERT_EQ(CorrectReedSolomonBlock(*field, received, c.check, c.maxErrors), c.maxErrors);
                ASSERT_EQ(received, sent);
                std::vector<std::uint8_t> tooMany = withErrors(sent, c.maxErrors + 1, random);
                const std::vector<std::uint8_t> before = tooMany;
                EXPECT_EQ(CorrectReedSolomonBlock(*field, tooMany, c.check, c.maxErrors), -1);
                EXPECT_EQ(tooMany, before);
            }
        }
}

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
