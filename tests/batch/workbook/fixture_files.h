#pragma once

#include <filesystem>
#include <string>

namespace tervona::batch::workbook {

// The folder of the committed workbook fixtures.
inline std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(TERVONA_WORKBOOK_FIXTURES) / name;
}

}  // namespace tervona::batch::workbook
