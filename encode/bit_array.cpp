/*
 * Implements TBitArray's packing. Bits are appended most significant first into 32-bit words that
 * fill from their lowest bit. ToBytes reads them back as bytes whose first bit is the most
 * significant. ReverseBits bridges the two orders in AppendBits and in ToBytes' byte-aligned path.
 */
#include "encode/bit_array.h"

namespace tervona::encode {

namespace {

std::uint32_t ReverseBits(std::uint32_t value) {
    // Swaps adjacent bits, then pairs, then nibbles; the byte swap completes the full 32-bit
    // reversal.
    value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
    value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
    value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
    return __builtin_bswap32(value);
}

}  // namespace

void TBitArray::Reserve(int numBits) { FBits.reserve((numBits + 31) / 32); }

void TBitArray::AppendBit(bool bit) { AppendBits(bit ? 1u : 0u, 1); }

void TBitArray::AppendBits(std::uint32_t value, int numBits) {
    if (numBits <= 0) return;
    // Stored least significant first, so the first bit to go in (the most
    // significant of value) must become the lowest: reverse, then shift in.
    const std::uint64_t reversed = ReverseBits(value) >> (32 - numBits);
    const int used = FSize & 31;
    // When the last word is full, or there is none, a new word is started.
    if (used == 0) FBits.push_back(0);
    FBits.back() |= static_cast<std::uint32_t>(reversed << used);
    // The bits that went past bit 31 start the next word: with used 30 and numBits 5, two bits go
    // into the old word and three into the new one.
    if (used + numBits > 32) FBits.push_back(static_cast<std::uint32_t>(reversed >> (32 - used)));
    FSize += numBits;
}

void TBitArray::AppendBitArray(const TBitArray& other) {
    for (int i = 0; i < other.FSize; ++i) AppendBit(other.Get(i));
}

void TBitArray::ToBytes(int bitOffset, std::span<std::uint8_t> target, int offset, int numBytes) const {
    // The fast path needs byte alignment and all requested bits present. Otherwise bytes are built
    // bit by bit, and bits past the end read as 0.
    if (bitOffset % 8 == 0 && bitOffset + 8 * numBytes <= FSize) {
        // Whole stored bytes: each is one byte of a word, bit-reversed.
        for (int i = 0; i < numBytes; ++i, bitOffset += 8) {
            const std::uint32_t stored = (FBits[bitOffset >> 5] >> (bitOffset & 31)) & 0xFFu;
            target[offset + i] = static_cast<std::uint8_t>(ReverseBits(stored) >> 24);
        }
        return;
    }
    for (int i = 0; i < numBytes; ++i) {
        int byte = 0;
        for (int j = 0; j < 8; ++j) byte = (byte << 1) | (bitOffset + j < FSize && Get(bitOffset + j) ? 1 : 0);
        target[offset + i] = static_cast<std::uint8_t>(byte);
        bitOffset += 8;
    }
}

void TBitArray::XorOperation(const TBitArray& other) {
    // Arrays with different word counts are left unchanged.
    if (FBits.size() != other.FBits.size()) return;
    for (std::size_t i = 0; i < FBits.size(); ++i) FBits[i] ^= other.FBits[i];
}

}  // namespace tervona::encode
