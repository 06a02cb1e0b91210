#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tervona::batch::workbook {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// A zip file with these entries (name, bytes), deflated.
void writeZip(const std::filesystem::path& path, const ZipEntries& entries);

// The parts of a one-sheet xlsx around the given sheet XML; shared strings
// and styles are added when not empty.
ZipEntries xlsxParts(const std::string& sheetData, const std::string& sharedStrings = {},
                     const std::string& styles = {}, const std::string& workbookPr = {});

// A folder of its own for one test's files, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tervona::batch::workbook
