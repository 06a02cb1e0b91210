#pragma once

#include <cstddef>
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

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* blockEnd_ = nullptr;   // end of the last block
    std::size_t blockLeft_ = 0;  // free characters at the end of the last block
    std::size_t size_ = 0;       // characters kept so far
};

}  // namespace tervona::batch::workbook
