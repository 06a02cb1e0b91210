/*
 * Picks the one source a run reads items from, in a fixed order: serial, then workbook, then text
 * files, then database. A workbook or content path counts only when sourceFileExists finds a file
 * there.
 */
#include "batch/source_rule.h"

#include <QFileInfo>
#include <algorithm>

#include "batch/text_file_source.h"

namespace tervona::batch {
bool sourceFileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

std::unique_ptr<BatchSource> chooseBatchSource(const SourceChoice& choice) {
    // A quantity beyond kMaxQuantity, such as 250000, makes 99999 items, and the clamp keeps the
    // long long value within int range.
    if (choice.serial)
        return std::make_unique<SerialSource>(choice.startValue, int(std::min(choice.quantity, kMaxQuantity)),
                                              choice.serialNote, choice.gs1);
    // Without a workbook opener, an existing workbook path is passed over and the text files are
    // tried next.
    if (sourceFileExists(choice.workbookPath) && choice.openWorkbook) return choice.openWorkbook(choice.workbookPath);
    if (sourceFileExists(choice.contentPath))
        return std::make_unique<TextFileSource>(choice.contentPath, choice.notesPath,
                                                choice.nameFromNote, choice.codec);
    if (choice.database) return std::make_unique<database::DatabaseSource>(*choice.database, choice.databasePassword);
    return nullptr;
}

}  // namespace tervona::batch
