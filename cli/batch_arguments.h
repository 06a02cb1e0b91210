#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_start.h"
#include "cli/language_arguments.h"
#include "cli/option_table.h"
#include "batch/item_selection.h"

namespace tervona::cli {

// The options of "batch" and "items": one source, the settings, and for
// "batch" where the labels go.
struct BatchArguments {
    std::optional<std::string> serialStart;
    std::optional<int> quantity;  // 0 to 99999, with --serial
    std::optional<std::string> textFile;
    std::optional<std::string> notesFile;
    std::optional<std::string> workbook;
    std::optional<std::string> database;  // --database URL (batch/database/database_url.h)
    std::optional<std::string> query;     // --query SQL, one SELECT
    SettingsArguments settings;
    std::optional<std::string> outDir;
    bool print = false;
    std::optional<std::string> printer;
    LanguageArguments language;  // --print only
    std::optional<std::pair<int, int>> startCell;  // row, column, from 1
    bool verify = false;   // read every label back before it goes out
    bool report = false;   // the run report beside the pictures
    int fromItem = 1;      // items before this one are passed over
    std::optional<batch::ItemRanges> items;  // --items: only these are made
    bool skipMade = false;       // makes only the items the journal has not as made
    bool refuseRepeats = false;  // makes nothing when any item was made before
};

// --out-dir DIR, --print and --printer NAME: where the labels of "batch" and
// "reprint" go.
std::vector<Option> destinationOptions(BatchArguments& into);

// The options of "batch" and of "items" (the source and the settings alone),
// taken into `into`.
CommandSyntax batchOptions(BatchArguments& into);
CommandSyntax itemsOptions(BatchArguments& into);

// The settings of the run: --config, the sources' columns, then --set.
// Throws std::runtime_error for a settings file that cannot be used.
settings::Settings batchSettings(const BatchArguments& arguments);

}  // namespace tervona::cli
