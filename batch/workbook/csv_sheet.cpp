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
    CsvParser(std::string_view text, std::uint32_t columns) : text_(text), columns_(columns) {}

    SheetCells parse() {
        while (at_ < text_.size() && row_ <= kMaxRow) readField();
        cells_.seal();
        return std::move(cells_);
    }

private:
    void readField() {
        std::string field;
        if (text_[at_] == '"') readQuoted(field);
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') field += text_[at_++];
        if (column_ <= columns_) cells_.add(row_, column_, {field, field});
        if (at_ >= text_.size()) return;
        if (text_[at_] == ',') { ++column_; ++at_; return; }
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
        ++row_;
        column_ = 1;
    }

    // A quoted field up to its closing quote; "" is one quote. Text after the
    // closing quote (not allowed, but written by some programs) is kept. A
    // quote never closed would take the rest of the file as one field: it is
    // refused, naming the line where it opens.
    void readQuoted(std::string& field) {
        const std::size_t open = at_++;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c != '"') { field += c; continue; }
            if (at_ < text_.size() && text_[at_] == '"') { field += '"'; ++at_; continue; }
            return;
        }
        throw WorkbookError(reason::damaged("第 " + std::to_string(lineOf(open)) + " 行的引号没有结束引号"));
    }

    // The line of the text, from 1, that holds the character at `at`.
    std::size_t lineOf(std::size_t at) const {
        std::size_t line = 1;
        for (std::size_t i = 0; i < at; ++i)
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line;
        return line;
    }

    std::string_view text_;
    std::uint32_t columns_;
    std::size_t at_ = 0;
    std::uint32_t row_ = 1, column_ = 1;
    SheetCells cells_;
};

}  // namespace

std::string decodeText(std::string_view bytes, const std::string& legacyCodePage) {
    try {
        return encode::decodeTextAsUtf8(bytes, legacyCodePage);
    } catch (const std::invalid_argument&) {
        throw WorkbookError("无法识别该文件的文字编码。");
    }
}

SheetCells parseCsv(std::string_view text, std::uint32_t columns) { return CsvParser(text, columns).parse(); }

SheetCells readCsv(const std::filesystem::path& path, const ReadOptions& options) {
    const std::string bytes = readWholeFile(path);
    return parseCsv(decodeText(bytes, options.legacyCodePage), options.columns);
}

}  // namespace tervona::batch::workbook
