#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tervona::batch::workbook {

// The one error a workbook reader raises: the file cannot be read as a
// workbook. what() is a Chinese reason the operator can act on (not a
// workbook, password-protected, damaged, unsupported, too large).
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const std::string& reason) : std::runtime_error(reason) {}
};

// Reasons shared by several formats, so the operator reads one wording.
namespace reason {
inline constexpr const char* kNotAWorkbook = "该文件不是表格文件。";
inline constexpr const char* kPasswordProtected = "该表格文件有密码保护，请先取消密码后再导入。";
inline constexpr const char* kDamaged = "该表格文件已损坏，无法读取。";
inline constexpr const char* kUnsupported = "不支持该文件格式，请使用 xlsx、xls、ods 或 csv 文件。";
inline constexpr const char* kTooLarge = "该表格文件解压后过大，无法读取。";
inline constexpr const char* kEmptyFile = "该文件是空文件。";
inline constexpr const char* kNotAFile = "所选路径不是文件。";
inline constexpr const char* kCannotOpen = "无法打开该文件。";
inline constexpr const char* kNoSheet = "该表格文件没有工作表。";
inline constexpr const char* kFileTooLarge = "该文件过大，无法读取。";
inline constexpr const char* kOutOfMemory = "内存不足，无法读取该表格文件。";
inline constexpr const char* kNotAWorksheet = "所打开的工作表不是普通工作表（可能是图表），无法读取。";
// A file of an Excel version this reader does not read ("Excel 4.0 版本"), and how to convert it.
inline std::string oldExcel(const std::string& version) {
    return "该 xls 文件是 " + version + "的格式，请用表格软件另存为 xlsx 后再导入。";
}
// Damaged, naming what is wrong ("缺少样式部分"), for whoever can mend the file.
inline std::string damaged(const std::string& detail) { return "该表格文件已损坏（" + detail + "），无法读取。"; }
}  // namespace reason

// The bytes of a workbook file that is read whole (csv), at most as
// large as an inflated part may be; throws WorkbookError saying what is wrong
// (missing, not a regular file, too large, naming its size).
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace tervona::batch::workbook
