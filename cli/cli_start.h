#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/option_table.h"
#include "settings/settings.h"

namespace tervona::cli {

// How the label commands start: a settings file to begin from and the
// --set changes made to it, in the order given.
struct SettingsArguments {
    std::optional<std::string> configPath;
    std::vector<std::pair<std::string, std::string>> sets;  // columns that exist
};

// --config PATH and --set NAME=VALUE, taken into `into`; a --set naming no
// settings column is refused.
std::vector<Option> settingsOptions(SettingsArguments& into);

// The stored settings of --config (as far as the program's load would read
// them) or the initial ones, then the --set values. Throws std::runtime_error
// for a file without row id = 1 or without a column the load reads, and
// for an unreadable file.
settings::Settings startSettings(const SettingsArguments& arguments);

// The text as the content memo carries it: lines separated by CR LF, whether
// the script separated them by LF or by CR LF.
QString memoLines(const std::string& text);

// Runs `command` inside an offscreen application with the program's fonts, as
// the label commands need to draw text; an exception becomes "tervona-cli
// NAME: message" on stderr and the exit status 1.
int runWithLabelFonts(std::string_view name, const std::function<int()>& command);

}  // namespace tervona::cli
