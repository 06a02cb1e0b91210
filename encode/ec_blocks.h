#pragma once

#include <vector>

namespace tervona::encode {

// One group of equal blocks.
struct TECB {
    int Count = 0;
    int DataCodewords = 0;
};

// The block structure of one error-correction level of one version.
class TECBlocks {
public:
    TECBlocks(int ecCodewordsPerBlock, std::vector<TECB> ecBlocks)
        : FECCodewordsPerBlock(ecCodewordsPerBlock), FECBlocks(std::move(ecBlocks)) {}

    int GetECCodewordsPerBlock() const { return FECCodewordsPerBlock; }
    const std::vector<TECB>& GetECBlocks() const { return FECBlocks; }
    int GetNumBlocks() const {
        int blocks = 0;
        for (const TECB& group : FECBlocks) blocks += group.Count;
        return blocks;
    }
    int GetTotalECCodewords() const { return GetNumBlocks() * FECCodewordsPerBlock; }

private:
    int FECCodewordsPerBlock;
    std::vector<TECB> FECBlocks;
};

}  // namespace tervona::encode
