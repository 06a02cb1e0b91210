/*
 * Holds one block's data codewords together with its check codewords. Both byte vectors are moved
 * in at construction and exposed read-only afterwards.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace tervona::encode {

// The data codewords of one block and their check codewords.
class TBlockPair {
public:
    TBlockPair(std::vector<std::uint8_t> dataBytes, std::vector<std::uint8_t> errorCorrectionBytes)
        : FDataBytes(std::move(dataBytes)), FErrorCorrectionBytes(std::move(errorCorrectionBytes)) {}

    const std::vector<std::uint8_t>& GetDataBytes() const { return FDataBytes; }
    const std::vector<std::uint8_t>& GetErrorCorrectionBytes() const { return FErrorCorrectionBytes; }

private:
    std::vector<std::uint8_t> FDataBytes;
    std::vector<std::uint8_t> FErrorCorrectionBytes;
};

}  // namespace tervona::encode
