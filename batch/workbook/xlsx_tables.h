#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "batch/workbook/number_format.h"
#include "batch/workbook/text_store.h"
#include "batch/workbook/zip_package.h"

namespace tervona::batch::workbook {

// The shared string table: each entry the whole text of its runs (rich
// text shows as plain text; phonetic guides are not shown), kept in a store
// that the sheet adopts so its cells point to the texts instead of copying them.
struct SharedStrings {
    TextStore store;
    TextTable texts;
};
SharedStrings readSharedStrings(const ZipPackage& package, const std::string& part);

// The number format of each cell style (the cellXfs list), by style index.
std::vector<NumberFormat> readCellFormats(const ZipPackage& package, const std::string& part);

// The text of one string item (a shared string or an inline string).
std::string itemText(pugi::xml_node item);

// Text with the _xHHHH_ escapes of the workbook format decoded (Excel writes
// a carriage return as _x000D_).
std::string decodeEscapes(std::string text);

}  // namespace tervona::batch::workbook
