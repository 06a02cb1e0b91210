/*
 * Tests TBitArray as a growing sequence of bits: appending single bits, the low bits of a word and
 * whole arrays, then reading back bit by bit, as bytes from any bit offset, and through XOR.
 * Bits() renders an array as a string of 0s and 1s, so whole sequences compare in one check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode/bit_array.h"

namespace tervona::encode {
namespace {

// Reads through Get up to GetSize, so it shows the logical order whatever the word layout.
std::string Bits(const TBitArray& bits) {
    std::string text;
    for (int i = 0; i < bits.GetSize(); ++i) text += bits.Get(i) ? '1' : '0';
    return text;
}

TEST(BitArray, AppendsMostSignificantFirstAcrossWords) {
    TBitArray bits;
    // 0b0001 over 4 bits appends 0, 0, 0, 1, most significant first.
    bits.AppendBits(0b0001, 4);
    bits.AppendBit(true);
    // A count of 0 appends nothing.
    bits.AppendBits(0xFFFFFFFFu, 0);
    bits.AppendBits(0x80000001u, 32);  // crosses into the second word
    bits.AppendBits(0x2A5, 10);        // ignores bits above the count
    EXPECT_EQ(Bits(bits), "00011" "10000000000000000000000000000001" "1010100101");
    EXPECT_EQ(bits.GetSize(), 47);
    // 4 + 1 + 32 + 10 = 47 bits round up to 6 bytes.
    EXPECT_EQ(bits.GetSizeInBytes(), 6);
    // Stored least significant first: bit 3 is bit 3 of word 0.
    EXPECT_EQ(bits.GetBits()[0] & 0x1Fu, 0b11000u);
}

TEST(BitArray, AppendsAnotherArrayBitForBit) {
    TBitArray first, second;
    first.AppendBits(0b101, 3);
    second.AppendBits(0xDEADBEEFu, 32);
    second.AppendBits(0b01, 2);
    first.AppendBitArray(second);
    EXPECT_EQ(Bits(first), "101" + Bits(second));
}

TEST(BitArray, ToBytesTakesEightBitsPerByteFromAnyOffset) {
    TBitArray bits;
    bits.AppendBits(0x10200C56u, 32);
    bits.AppendBits(0x61, 8);
    std::vector<std::uint8_t> aligned(6, 0xFF);
    // From bit 8, four bytes go to positions 1 to 4; positions 0 and 5 keep 0xFF.
    bits.ToBytes(8, aligned, 1, 4);
    EXPECT_EQ(aligned, (std::vector<std::uint8_t>{0xFF, 0x20, 0x0C, 0x56, 0x61, 0xFF}));
    std::vector<std::uint8_t> shifted(2);
    bits.ToBytes(4, shifted, 0, 2);
    // Bits 4 to 11 of 0x10200C56 are 0000 0010, giving 0x02, and bits 12 to 19 give 0x00.
    EXPECT_EQ(shifted, (std::vector<std::uint8_t>{0x02, 0x00}));
    // Bits past the end read as 0.
    std::vector<std::uint8_t> tail(1);
    bits.ToBytes(36, tail, 0, 1);
    // Bits 36 to 39 are 0001, the low nibble of 0x61, and four zero bits follow: 0x10.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x10}));
}

TEST(BitArray, XorsOnlyArraysOfTheSameWordCount) {
    TBitArray a, b, longer;
    a.AppendBits(0b1100, 4);
    b.AppendBits(0b1010, 4);
    longer.AppendBits(0, 32);
    longer.AppendBits(1, 1);
    a.XorOperation(b);
    // Equal word counts XOR bit for bit: 1100 ^ 1010 = 0110.
    EXPECT_EQ(Bits(a), "0110");
    a.XorOperation(longer);
    // longer has 33 bits, two words against a's one, so a is left as it was.
    EXPECT_EQ(Bits(a), "0110");
}

}  // namespace
}  // namespace tervona::encode
