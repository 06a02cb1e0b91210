// workbook_items PATH: the batch rows of a workbook, one per line as
// content TAB name TAB note (CR LF inside a content written as \n), for
// trying the reader on real files and for the speed comparison script.
#include <cstdio>
#include <string>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_items.h"
#include "batch/workbook/workbook_reader.h"

namespace {

std::string oneLine(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        text.replace(at, 2, "\\n");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tervona::batch::workbook;
    if (argc != 2) {
        std::fprintf(stderr, "usage: workbook_items PATH\n");
        return 2;
    }
    try {
        const SheetCells cells = readActiveSheet(argv[1]);
        std::string out;
        const std::size_t count = countWorkbookItems(cells);
        for (std::size_t k = 1; k <= count; ++k) {
            const WorkbookItem item = workbookItemAt(cells, k);
            out += oneLine(item.content) + '\t' + item.pictureName + '\t' + item.note + '\n';
            if (out.size() > (1u << 16) || k == count) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        }
        return 0;
    } catch (const WorkbookError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
