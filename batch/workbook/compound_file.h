#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tervona::batch::workbook {

// The bytes of one stream of a compound document (the container of xls
// files and of encrypted xlsx files), looked up by its name in the root
// storage; nothing when the stream is missing. Throws WorkbookError
// (damaged) when the header is impossible or a sector chain loops, meets a
// sector twice or leaves the file.
std::optional<std::string> CompoundStream(std::string_view file, std::u16string_view name);

}  // namespace tervona::batch::workbook
