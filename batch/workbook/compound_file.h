#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tervona::batch::workbook {

// The bytes of one stream of a compound document (the container of xls
// files and of encrypted xlsx files), looked up by its name in the root
// storage; nothing when the stream is missing. A view into `file` when the
// stream's sectors follow each other (the usual layout), else into `copy`,
// which holds them then. Throws WorkbookError (damaged) when the header is
// impossible or a sector chain loops, meets a sector twice or leaves the file.
std::optional<std::string_view> compoundStream(std::string_view file, std::u16string_view name, std::string& copy);

}  // namespace tervona::batch::workbook
