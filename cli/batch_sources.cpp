#include "cli/batch_sources.h"

#include <limits>
#include <stdexcept>

#include "batch/batch_error.h"
#include "batch/workbook_source.h"
#include "encode/regular_file.h"
#include "label/label_geometry.h"
#include "settings/text_codec.h"

namespace tervona::cli {
namespace {

// What an empty quantity or note length becomes when a run starts.
constexpr long long kRefill = 10;
constexpr long long kMaxQuantity = 99999;

// A file named on the command line must be there and be a regular file: a
// missing one is not quietly replaced by another source or the default note,
// and the operator reads what is wrong with it.
void checkNamedFile(const std::optional<std::string>& path) {
    if (!path) return;
    const std::string problem = encode::regularFileProblem(*path);
    if (!problem.empty()) throw batch::BatchError(QString::fromStdString(problem));
}

}  // namespace

long long fieldNumber(const settings::Settings& settings, const char* column, long long refill) {
    const QString text = QString::fromStdString(settings.get(column)).trimmed();
    if (text.isEmpty()) return refill;
    if (!label::isDigitsOnly(text))
        throw std::runtime_error(std::string(column) + " holds no whole number: " + settings.get(column));
    bool fits = false;
    const long long value = text.toLongLong(&fits);
    return fits ? value : std::numeric_limits<long long>::max();
}

batch::SourceChoice sourceChoiceFrom(const settings::Settings& settings, const BatchArguments& arguments) {
    checkNamedFile(arguments.workbook);
    checkNamedFile(arguments.textFile);
    checkNamedFile(arguments.notesFile);
    batch::SourceChoice choice;
    choice.serial = settings.flag("cb_autoadd");
    choice.startValue = QString::fromStdString(settings.get("edt_start"));
    choice.quantity = int(std::min(fieldNumber(settings, "edt_qty", kRefill), kMaxQuantity));
    const batch::SerialNoteChoice note{settings.flag("cb_autonote"), fieldNumber(settings, "notebits", kRefill)};
    choice.serialNote = [note] { return note; };
    if (arguments.textFile) choice.contentPath = QString::fromStdString(*arguments.textFile);
    if (arguments.workbook) choice.workbookPath = QString::fromStdString(*arguments.workbook);
    if (arguments.notesFile) choice.notesPath = QString::fromStdString(*arguments.notesFile);
    const bool nameFromNote = settings.flag("cb_name_code");
    choice.nameFromNote = [nameFromNote] { return nameFromNote; };
    choice.codec = settings::TextCodec(settings.get("codepage"));
    choice.openWorkbook = batch::workbookOpener(settings.get("codepage"));
    return choice;
}

}  // namespace tervona::cli
