/*
 * Packs texts end to end into blocks of at least 1 MiB. A table numbers them by each text's end
 * offset within its block. A lookup finds an index's block by binary search over each block's
 * first text number and takes the text's start from the previous end.
 */
#include "batch/workbook/text_store.h"

#include <algorithm>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {

std::string_view TextStore::keep(std::string_view text) {
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    if (text.empty()) return {};
    if (text.size() > blockLeft_) {
        // A text longer than a block gets a block of exactly its size, and the rest of the old
        // block stays unused.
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

void TextTable::add(TextStore& store, std::string_view text) {
    const std::size_t blocks = store.blocks();
    const std::string_view kept = store.keep(text);
    // An empty text never starts a block; it repeats the previous end, which gives it length zero.
    const bool newBlock = !kept.empty() && (store.blocks() != blocks || blockStarts_.empty());
    const std::uint64_t end = (newBlock || ends_.empty() ? 0 : ends_.back()) + std::uint64_t(kept.size());
    if (end > UINT32_MAX) throw WorkbookError(reason::kTooLarge);
    if (newBlock) {
        blockStarts_.push_back(kept.data());
        firstInBlock_.push_back(ends_.size());
    }
    ends_.push_back(std::uint32_t(end));
}

std::string_view TextTable::operator[](std::size_t index) const {
    const auto block = std::upper_bound(firstInBlock_.begin(), firstInBlock_.end(), index);
    if (block == firstInBlock_.begin()) return {};  // empty texts before the first characters
    const std::size_t b = std::size_t(block - firstInBlock_.begin()) - 1;
    // Example: with firstInBlock_ {0, 5}, index 6 falls in block 1 and starts at ends_[5], while
    // index 5 starts at 0.
    const std::uint32_t start = index == firstInBlock_[b] ? 0 : ends_[index - 1];
    return {blockStarts_[b] + start, ends_[index] - start};
}

}  // namespace tervona::batch::workbook
