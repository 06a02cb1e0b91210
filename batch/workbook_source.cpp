#include "batch/workbook_source.h"

#include "batch/batch_error.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_items.h"
#include "batch/workbook/workbook_reader.h"

#include <QFile>

namespace tervona::batch {
namespace {

// Content, name, note and copies are the only columns a batch uses.
constexpr std::uint32_t kColumns = 4;

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The reader's reason on a line of its own, so the operator knows what to mend.
// Restarting the program helps only when memory ran out; a damaged or
// protected file reads the same after a restart.
BatchError unreadable(const std::string& reason) {
    QString message = QStringLiteral("表格调用出错！\r");
    if (reason == workbook::reason::kOutOfMemory) message += QStringLiteral("建议重启软件，再次加载。\r");
    return BatchError(message + QString::fromStdString(reason));
}

BatchError noUsableRows() {
    return BatchError(QStringLiteral("无法生成二维码，请检查Excel文件。\r"
                                     "Excel的第一页，第一列为二维码内容，第二列为生成的图片名，都不能空。"),
                      BatchError::Icon::Information);
}

// Every row's copies are checked before the first label, so a bad one
// cannot stop a run half way.
void checkCopies(const workbook::SheetCells& cells, std::size_t count) {
    for (std::uint32_t row = 1; row <= count; ++row) {
        const std::string_view text = cells.Text(row, 4);
        if (workbook::CopiesOfCell(text)) continue;
        throw BatchError(QStringLiteral("Excel第 %1 行的份数“%2”无效。\r份数应为 0 到 %3 的整数，空着为 1，0 为不生成。")
                             .arg(row)
                             .arg(fromUtf8(text))
                             .arg(workbook::kMaxCopies));
    }
}

}  // namespace

WorkbookSource::WorkbookSource(QString path, std::string legacyCodePage)
    : path_(std::move(path)), legacyCodePage_(std::move(legacyCodePage)) {}

std::optional<int> WorkbookSource::open() {
    try {
        cells_ = workbook::ReadActiveSheet(QFile::encodeName(path_).toStdString(), {kColumns, legacyCodePage_});
    } catch (const workbook::WorkbookError& error) {
        throw unreadable(error.what());
    }
    const std::size_t count = workbook::CountWorkbookItems(cells_);
    if (count == 0) throw noUsableRows();
    checkCopies(cells_, count);
    return int(count);  // a sheet holds at most 1048576 rows
}

BatchItem WorkbookSource::item(int k) {
    const workbook::WorkbookItem row = workbook::WorkbookItemAt(cells_, std::size_t(k));
    BatchItem item;
    item.content = fromUtf8(row.content);
    item.pictureName = NameVerify(fromUtf8(row.pictureName));
    item.noteAction = NoteAction::set(fromUtf8(row.note));
    item.copies = workbook::CopiesOfCell(row.copies).value_or(1);  // checked when opened
    return item;
}

// The sheet read is the one the file opens at: the file's identity covers it.
SourceIdentity WorkbookSource::identity() const { return {QStringLiteral("workbook"), fileIdentity(path_)}; }

void WorkbookSource::close() { cells_ = workbook::SheetCells(); }

WorkbookOpener workbookOpener(std::string legacyCodePage) {
    return [legacyCodePage](const QString& path) -> std::unique_ptr<BatchSource> {
        return std::make_unique<WorkbookSource>(path, legacyCodePage);
    };
}

}  // namespace tervona::batch
