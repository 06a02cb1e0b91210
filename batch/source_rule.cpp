#include "batch/source_rule.h"

#include <QFileInfo>

#include "batch/text_file_source.h"

namespace tervona::batch {
namespace {

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

std::unique_ptr<BatchSource> chooseBatchSource(const SourceChoice& choice) {
    if (choice.serial)
        return std::make_unique<SerialSource>(choice.startValue, choice.quantity, choice.serialNote);
    if (fileExists(choice.workbookPath) && choice.openWorkbook) return choice.openWorkbook(choice.workbookPath);
    if (fileExists(choice.contentPath))
        return std::make_unique<TextFileSource>(choice.contentPath, choice.notesPath,
                                                choice.nameFromNote, choice.codec);
    return nullptr;
}

}  // namespace tervona::batch
