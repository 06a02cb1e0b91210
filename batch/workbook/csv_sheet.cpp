#include "batch/workbook/csv_sheet.h"

#include <stdexcept>

#include "batch/workbook/workbook_error.h"
#include "encode/text_encoding.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kMaxRow = 1048576;

// Reads fields one by one and stores them by record and field number.
class CsvParser {
public:
    CsvParser(std::string_view text, std::uint32_t columns) : FText(text), FColumns(columns) {}

    SheetCells Parse() {
        while (FAt < FText.size() && FRow <= kMaxRow) ReadField();
        FCells.Seal();
        return std::move(FCells);
    }

private:
    void ReadField() {
        std::string field;
        if (FText[FAt] == '"') ReadQuoted(field);
        while (FAt < FText.size() && FText[FAt] != ',' && FText[FAt] != '\r' && FText[FAt] != '\n') field += FText[FAt++];
        if (FColumn <= FColumns) FCells.Add(FRow, FColumn, {field, field});
        if (FAt >= FText.size()) return;
        if (FText[FAt] == ',') { ++FColumn; ++FAt; return; }
        if (FText[FAt] == '\r' && FAt + 1 < FText.size() && FText[FAt + 1] == '\n') ++FAt;
        ++FAt;
        ++FRow;
        FColumn = 1;
    }

    // A quoted field up to its closing quote; "" is one quote. Text after the
    // closing quote (not allowed, but written by some programs) is kept. A
    // quote never closed would take the rest of the file as one field: it is
    // refused, naming the line where it opens.
    void ReadQuoted(std::string& field) {
        const std::size_t open = FAt++;
        while (FAt < FText.size()) {
            const char c = FText[FAt++];
            if (c != '"') { field += c; continue; }
            if (FAt < FText.size() && FText[FAt] == '"') { field += '"'; ++FAt; continue; }
            return;
        }
        throw WorkbookError(reason::Damaged("第 " + std::to_string(LineOf(open)) + " 行的引号没有结束引号"));
    }

    // The line of the text, from 1, that holds the character at `at`.
    std::size_t LineOf(std::size_t at) const {
        std::size_t line = 1;
        for (std::size_t i = 0; i < at; ++i)
            if (FText[i] == '\n' || (FText[i] == '\r' && (i + 1 >= FText.size() || FText[i + 1] != '\n'))) ++line;
        return line;
    }

    std::string_view FText;
    std::uint32_t FColumns;
    std::size_t FAt = 0;
    std::uint32_t FRow = 1, FColumn = 1;
    SheetCells FCells;
};

}  // namespace

std::string DecodeText(std::string_view bytes, const std::string& legacyCodePage) {
    try {
        return encode::decodeTextAsUtf8(bytes, legacyCodePage);
    } catch (const std::invalid_argument&) {
        throw WorkbookError("无法识别该文件的文字编码。");
    }
}

SheetCells ParseCsv(std::string_view text, std::uint32_t columns) { return CsvParser(text, columns).Parse(); }

SheetCells ReadCsv(const std::filesystem::path& path, const ReadOptions& options) {
    const std::string bytes = ReadWholeFile(path);
    return ParseCsv(DecodeText(bytes, options.legacyCodePage), options.columns);
}

}  // namespace tervona::batch::workbook
