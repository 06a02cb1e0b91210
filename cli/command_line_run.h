#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "cli/batch_arguments.h"
#include "batch/batch_source.h"
#include "batch/journal/run_journal.h"
#include "settings/batch_values_from_settings.h"
#include "settings/settings.h"

namespace tervona::cli {

// What sets a command-line run apart: where its items come from (nothing:
// the source the arguments name), and how the journal takes it.
struct CommandLineRun {
    const char* command = "batch";
    std::function<std::unique_ptr<batch::BatchSource>()> source;
    batch::DuplicateGuard guard = batch::DuplicateGuard::Off;
    std::int64_t reprintOf = 0;
};

// The guard of `tervona-cli batch`: --skip-made, --refuse-repeats, else the
// stored "防止重复" (skipping, as no one can be asked).
batch::DuplicateGuard guardFrom(const BatchArguments& arguments, const settings::BatchValues& values);

// The batch run of the window with the command line in its place: labels to
// --out-dir or the printer, each path or job listed on stdout, then "items N".
// Returns the exit status.
int runCommandLineBatch(const BatchArguments& arguments, settings::Settings settings, const CommandLineRun& run);

}  // namespace tervona::cli
