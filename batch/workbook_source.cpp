#include "batch/workbook_source.h"

#include "label/label_error.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_items.h"
#include "batch/workbook/workbook_reader.h"

#include <QFile>
#include <cstdint>
#include <new>

namespace tervona::batch {
namespace {

// Content, name, note and copies are the only columns a batch uses.
constexpr std::uint32_t kColumns = 4;

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The reader's reason on a line of its own, so the operator knows what to mend.
// Restarting the program helps only when memory ran out; a damaged or
// protected file reads the same after a restart.
label::LabelError unreadable(const std::string& reason) {
    QString message = QStringLiteral("表格调用出错！\r");
    if (reason == workbook::reason::kOutOfMemory) message += QStringLiteral("建议重启软件，再次加载。\r");
    return label::LabelError(message + QString::fromStdString(reason));
}

label::LabelError noUsableRows() {
    return label::LabelError(QStringLiteral("无法生成二维码，请检查Excel文件。\r"
                                     "Excel的第一页，第一列为二维码内容，第二列为生成的图片名，都不能空。"),
                      label::LabelError::Icon::Information);
}

label::LabelError badCopies(std::uint32_t row, const std::string& text) {
    return label::LabelError(QStringLiteral("Excel第 %1 行的份数“%2”无效。\r份数应为 0 到 %3 的整数，空着为 1，0 为不生成。")
                          .arg(row)
                          .arg(fromUtf8(text))
                          .arg(workbook::kMaxCopies));
}

}  // namespace

WorkbookSource::WorkbookSource(QString path, std::string legacyCodePage)
    : path_(std::move(path)), legacyCodePage_(std::move(legacyCodePage)) {}

// Slices come in row order in a sound file. One whose rows do not follow
// the rows before (cells out of order, a row written twice) makes the sheet
// be kept whole, as it is then sorted.
std::optional<int> WorkbookSource::open() {
    workbook::ItemCounter counter;
    try {
        slices_ = workbook::openActiveSheet(QFile::encodeName(path_).toStdString(), {kColumns, legacyCodePage_});
        std::uint32_t lastRow = 0;
        bool ordered = true;
        while (std::optional<workbook::SheetCells> slice = slices_->next()) {
            if (slice->count() == 0) continue;
            if (slice->firstRow() <= lastRow) ordered = false;
            lastRow = slice->lastRow();
            if (ordered) counter.add(*slice);
        }
        if (ordered) {
            slices_->rewind();
        } else {
            slices_.reset();
            current_ = {workbook::readActiveSheet(QFile::encodeName(path_).toStdString(), {kColumns, legacyCodePage_}),
                        0, UINT32_MAX};
            counter = {};
            counter.add(current_.cells);
        }
    } catch (const workbook::WorkbookError& error) {
        throw unreadable(error.what());
    } catch (const std::bad_alloc&) {
        throw unreadable(workbook::reason::kOutOfMemory);
    }
    if (counter.count() == 0) throw noUsableRows();
    if (counter.badCopiesRow()) throw badCopies(*counter.badCopiesRow(), counter.badCopiesText());
    return int(counter.count());  // a sheet holds at most 1048576 rows
}

const workbook::SheetCells& WorkbookSource::sliceHolding(std::uint32_t k) {
    if (current_.holds(k)) return current_.cells;
    if (previous_.holds(k)) return previous_.cells;
    try {
        if (k <= current_.past) {
            slices_->rewind();
            current_ = {};
            previous_ = {};
        }
        while (k > current_.last) {
            std::optional<workbook::SheetCells> slice = slices_->next();
            if (!slice) throw workbook::WorkbookError(workbook::reason::kCannotOpen);  // the file changed
            if (slice->count() == 0) continue;
            previous_ = std::move(current_);
            const std::uint32_t last = slice->lastRow();
            current_ = {std::move(*slice), previous_.last, last};
        }
    } catch (const workbook::WorkbookError& error) {
        throw unreadable(error.what());
    } catch (const std::bad_alloc&) {
        throw unreadable(workbook::reason::kOutOfMemory);
    }
    return current_.cells;
}

BatchItem WorkbookSource::item(int k) {
    const workbook::WorkbookItem row = workbook::workbookItemAt(sliceHolding(std::uint32_t(k)), std::size_t(k));
    BatchItem item;
    item.content = fromUtf8(row.content);
    item.pictureName = NameVerify(fromUtf8(row.pictureName));
    item.noteAction = NoteAction::set(fromUtf8(row.note));
    item.copies = workbook::copiesOfCell(row.copies).value_or(1);  // checked when opened
    return item;
}

// The sheet read is the one the file opens at: the file's identity covers it.
SourceIdentity WorkbookSource::identity() const { return {QStringLiteral("workbook"), fileIdentity(path_)}; }

void WorkbookSource::close() {
    current_ = {};
    previous_ = {};
    slices_.reset();
}

WorkbookOpener workbookOpener(std::string legacyCodePage) {
    return [legacyCodePage](const QString& path) -> std::unique_ptr<BatchSource> {
        return std::make_unique<WorkbookSource>(path, legacyCodePage);
    };
}

}  // namespace tervona::batch
