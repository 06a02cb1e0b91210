#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "batch/batch_source.h"
#include "batch/database/database_source.h"
#include "batch/serial_source.h"
#include "settings/text_codec.h"

namespace tervona::batch {

// Opens a workbook as a batch source (column 1 content, 2 picture name, 3 note).
using WorkbookOpener = std::function<std::unique_ptr<BatchSource>(const QString& path)>;

// What an empty quantity or note length (edt_qty, edt_notebits) becomes
// when a run starts.
inline constexpr long long kRefilledCount = 10;
// edt_qty holds at most five digits: the most items a serial makes, and the
// highest item a run is asked to start at.
inline constexpr long long kMaxQuantity = 99999;

// Everything the source rule looks at, as the window or the command line has it.
struct SourceChoice {
    bool serial = false;      // cb_autoadd
    QString startValue;       // edt_start
    long long quantity = 0;   // edt_qty as read; beyond kMaxQuantity it makes kMaxQuantity
    std::function<SerialNoteChoice()> serialNote;  // cb_autonote, edt_notebits when an item is made
    bool gs1 = false;         // cb_gs1: the serial counts up the last AI's value
    QString workbookPath;     // lb_xfile
    QString contentPath;      // lb_tfile
    QString notesPath;        // lb_tfile_t
    std::function<bool()> nameFromNote;  // cb_name_code
    settings::TextCodec codec;  // decodes the text files
    WorkbookOpener openWorkbook;  // the workbook reader (workbookOpener in batch/workbook_source.h)
    std::optional<database::DatabaseSettings> database;  // the database chosen as the source
    database::PasswordPrompt databasePassword;           // asked when the run opens it
};

// What a run is told when there is no source to take items from.
inline const QString kNoSourceMessage = QStringLiteral("无法生成二维码，请先选择文件。");

// A workbook or content file names a source only when it is a file that exists.
bool sourceFileExists(const QString& path);

// Serial when ticked; otherwise the workbook when a file exists at its path;
// otherwise the text files when the content file exists; otherwise the
// database when one is chosen; otherwise null.
std::unique_ptr<BatchSource> chooseBatchSource(const SourceChoice& choice);

}  // namespace tervona::batch
