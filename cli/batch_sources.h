#pragma once

#include <QString>

#include "cli/batch_arguments.h"
#include "batch/source_rule.h"

namespace tervona::cli {

// The source rule's inputs as the command line gives them: the serial's
// columns of the settings, or the workbook or text files of the arguments.
// Throws BatchError saying what is wrong when a named file is missing or is
// no regular file (a folder, a pipe, a device).
batch::SourceChoice sourceChoiceFrom(const settings::Settings& settings, const BatchArguments& arguments);

// A field's whole number as a run reads it: empty gives `refill`; digits
// beyond what fits count as the largest number. Throws std::runtime_error
// naming the column when the text is not digits only.
long long fieldNumber(const settings::Settings& settings, const char* column, long long refill);

}  // namespace tervona::cli
