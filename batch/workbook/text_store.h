#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tervona::batch::workbook {

// Keeps texts in large blocks that never move, so views of them stay valid
// as long as the store lives, without an allocation per text.
class TextStore {
public:
    std::string_view keep(std::string_view text);
    std::size_t size() const { return size_; }
    // How many blocks hold the texts; a text kept into a new block does not
    // follow the one before.
    std::size_t blocks() const { return blocks_.size(); }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* blockEnd_ = nullptr;   // end of the last block
    std::size_t blockLeft_ = 0;  // free characters at the end of the last block
    std::size_t size_ = 0;       // characters kept so far
};

// The texts of a table (the shared strings of a workbook) by number, their
// characters kept in a TextStore one after another: 4 bytes a text beside
// its characters, where a list of views would take 16. The texts stay
// valid as long as the store lives, wherever it is moved.
class TextTable {
public:
    // Keeps the next text in `store`: the same store for every text, and for
    // nothing else, so that the texts of a block follow each other.
    void add(TextStore& store, std::string_view text);
    std::size_t size() const { return ends_.size(); }
    // The text numbered `index` (below size()).
    std::string_view operator[](std::size_t index) const;

private:
    std::vector<const char*> blockStarts_;  // where each block's texts start
    std::vector<std::size_t> firstInBlock_;  // the number of each block's first text
    std::vector<std::uint32_t> ends_;       // where each text ends in its block
};

}  // namespace tervona::batch::workbook
