#include "batch/workbook/text_store.h"

#include <algorithm>

namespace tervona::batch::workbook {

std::string_view TextStore::Keep(std::string_view text) {
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    if (text.empty()) return {};
    if (text.size() > FBlockLeft) {
        FBlockLeft = std::max(kBlock, text.size());
        FBlocks.push_back(std::make_unique_for_overwrite<char[]>(FBlockLeft));
        FBlockEnd = FBlocks.back().get() + FBlockLeft;
    }
    char* at = FBlockEnd - FBlockLeft;
    std::copy(text.begin(), text.end(), at);
    FBlockLeft -= text.size();
    FSize += text.size();
    return {at, text.size()};
}

}  // namespace tervona::batch::workbook
