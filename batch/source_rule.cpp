#include "batch/source_rule.h"

#include <QFileInfo>

#include "batch/batch_error.h"
#include "batch/text_file_source.h"

namespace tervona::batch {
namespace {

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Stands in for the workbook reader in a program built without one.
class NoWorkbookReader : public BatchSource {
public:
    std::optional<int> open() override {
        throw BatchError(QStringLiteral("此版本还不能读取 Excel 文件，请改用 Txt 文件。"));
    }
    BatchItem item(int) override { return {}; }
    void close() override {}
};

}  // namespace

std::unique_ptr<BatchSource> chooseBatchSource(const SourceChoice& choice) {
    if (choice.serial)
        return std::make_unique<SerialSource>(choice.startValue, choice.quantity, choice.serialNote);
    if (fileExists(choice.workbookPath)) {
        if (choice.openWorkbook) return choice.openWorkbook(choice.workbookPath);
        return std::make_unique<NoWorkbookReader>();
    }
    if (fileExists(choice.contentPath))
        return std::make_unique<TextFileSource>(choice.contentPath, choice.notesPath,
                                                choice.nameFromNote, choice.decode);
    return nullptr;
}

}  // namespace tervona::batch
