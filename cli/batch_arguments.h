#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_start.h"
#include "cli/language_arguments.h"
#include "batch/item_selection.h"

namespace tervona::app {

// The options of "batch" and "items": one source, the settings, and for
// "batch" where the labels go.
struct BatchArguments {
    std::optional<std::string> serialStart;
    int quantity = 0;
    std::optional<std::string> textFile;
    std::optional<std::string> notesFile;
    std::optional<std::string> workbook;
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

// Nothing (after a message and the usage on stderr) when the arguments don't
// fit; `withOutput` is true for "batch", which needs --out-dir or --print.
std::optional<BatchArguments> parseBatchArguments(const char* command,
                                                  const std::vector<std::string>& args,
                                                  bool withOutput);

// The settings of the run: --config, the sources' columns, then --set.
settings::Settings batchSettings(const BatchArguments& arguments);

// Fills `settings` by batchSettings and returns 0, or leaves it empty and
// returns the exit status after a message: 2 for a --set column that does
// not exist, 1 for a settings file that cannot be read.
int settingsOrStatus(const BatchArguments& arguments, const char* command,
                     std::optional<settings::Settings>& settings);

}  // namespace tervona::app
