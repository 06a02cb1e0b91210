#pragma once

#include <QString>

#include "cli/batch_arguments.h"
#include "batch/source_rule.h"
#include "settings/batch_values_from_settings.h"

namespace tervona::cli {

// The source rule's inputs as the command line gives them: the serial's
// values of the settings, or the workbook or text files of the arguments.
// Throws LabelError saying what is wrong when a named file is missing or is
// no regular file (a folder, a pipe, a device).
batch::SourceChoice sourceChoiceFrom(const settings::BatchValues& values, const BatchArguments& arguments);

}  // namespace tervona::cli
