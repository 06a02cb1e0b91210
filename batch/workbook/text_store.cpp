#include "batch/workbook/text_store.h"

#include <algorithm>

namespace tervona::batch::workbook {

std::string_view TextStore::keep(std::string_view text) {
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    if (text.empty()) return {};
    if (text.size() > blockLeft_) {
        blockLeft_ = std::max(kBlock, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockLeft_));
        blockEnd_ = blocks_.back().get() + blockLeft_;
    }
    char* at = blockEnd_ - blockLeft_;
    std::copy(text.begin(), text.end(), at);
    blockLeft_ -= text.size();
    size_ += text.size();
    return {at, text.size()};
}

}  // namespace tervona::batch::workbook
