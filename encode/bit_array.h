#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tervona::encode {

// A growable sequence of bits; bit i lives in word i / 32 at bit i % 32
// (least significant first).
class TBitArray {
public:
    TBitArray() = default;

    int GetSize() const { return FSize; }
    int GetSizeInBytes() const { return (FSize + 7) / 8; }
    bool Get(int i) const { return (FBits[i >> 5] >> (i & 31)) & 1u; }
    const std::vector<std::uint32_t>& GetBits() const { return FBits; }

    void Reserve(int numBits);
    void AppendBit(bool bit);
    // The low numBits (0 to 32) of value, most significant first.
    void AppendBits(std::uint32_t value, int numBits);
    void AppendBitArray(const TBitArray& other);
    // Each byte is made of the next eight bits from bitOffset on, the first
    // bit as the most significant.
    void ToBytes(int bitOffset, std::span<std::uint8_t> target, int offset, int numBytes) const;
    // Word by word, only when both have the same number of words.
    void XorOperation(const TBitArray& other);

private:
    std::vector<std::uint32_t> FBits;
    int FSize = 0;
};

}  // namespace tervona::encode
