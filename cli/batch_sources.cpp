#include "cli/batch_sources.h"

#include <limits>
#include <stdexcept>

#include "label/label_error.h"
#include "batch/database/database_url.h"
#include "batch/workbook_source.h"
#include "encode/regular_file.h"
#include "label/label_geometry.h"
#include "settings/text_codec.h"

namespace tervona::cli {
namespace {

// A file named on the command line must be there and be a regular file: a
// missing one is not quietly replaced by another source or the default note,
// and the operator reads what is wrong with it.
void checkNamedFile(const std::optional<std::string>& path) {
    if (!path) return;
    const std::string problem = encode::regularFileProblem(*path);
    if (!problem.empty()) throw label::LabelError(QString::fromStdString(problem));
}

batch::database::DatabaseSettings databaseOf(const BatchArguments& arguments) {
    QString error;
    std::optional<batch::database::DatabaseSettings> database =
        batch::database::parseDatabaseUrl(QString::fromStdString(*arguments.database), &error);
    if (!database) throw label::LabelError(error);
    database->query = QString::fromStdString(arguments.query.value_or(std::string()));
    return *database;
}

// A field's whole number as a run reads it: empty gives `refill`; digits
// beyond what fits count as the largest number. Throws std::runtime_error
// naming the column when the text is not digits only.
long long fieldNumber(const QString& field, const char* column, long long refill) {
    const QString text = field.trimmed();
    if (text.isEmpty()) return refill;
    if (!label::isDigitsOnly(text))
        throw std::runtime_error(std::string(column) + " holds no whole number: " + field.toStdString());
    bool fits = false;
    const long long value = text.toLongLong(&fits);
    return fits ? value : std::numeric_limits<long long>::max();
}

}  // namespace

batch::SourceChoice sourceChoiceFrom(const settings::BatchValues& values, const BatchArguments& arguments) {
    checkNamedFile(arguments.workbook);
    checkNamedFile(arguments.textFile);
    checkNamedFile(arguments.notesFile);
    batch::SourceChoice choice;
    choice.serial = values.cb_autoadd;
    choice.startValue = values.edt_start;
    choice.quantity = fieldNumber(values.edt_qty, "edt_qty", batch::kRefilledCount);
    const batch::SerialNoteChoice note{values.cb_autonote,
                                       fieldNumber(values.notebits, "notebits", batch::kRefilledCount)};
    choice.serialNote = [note] { return note; };
    choice.gs1 = values.cb_gs1;
    if (arguments.textFile) choice.contentPath = QString::fromStdString(*arguments.textFile);
    if (arguments.workbook) choice.workbookPath = QString::fromStdString(*arguments.workbook);
    if (arguments.notesFile) choice.notesPath = QString::fromStdString(*arguments.notesFile);
    const bool nameFromNote = values.cb_name_code;
    choice.nameFromNote = [nameFromNote] { return nameFromNote; };
    choice.codec = settings::TextCodec(values.codepage);
    choice.openWorkbook = batch::workbookOpener(values.codepage);
    if (arguments.database) choice.database = databaseOf(arguments);
    // Never an argument, which would stay in the shell's history and show in
    // the process list; without it the driver looks in its own files.
    choice.databasePassword = [] { return qEnvironmentVariable("TERVONA_DB_PASSWORD"); };
    return choice;
}

}  // namespace tervona::cli
