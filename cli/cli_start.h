#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace tervona::app {

// How the label commands start: a settings file to begin from and the
// --set changes made to it, in the order given.
struct SettingsArguments {
    std::optional<std::string> configPath;
    std::vector<std::pair<std::string, std::string>> sets;

    // Takes --config PATH or --set NAME=VALUE; false (with a message for an
    // unknown column) when `option` is neither or names no settings column.
    bool take(const std::string& option, const std::string& value);
};

// The stored settings of --config (as far as the program's load would read
// them) or the initial ones, then the --set values. Throws std::runtime_error
// for a file without row id = 1 or without a column the load reads, and
// for an unreadable file and std::invalid_argument for an unknown column.
settings::Settings startSettings(const SettingsArguments& arguments);

// The text as the content memo carries it: lines separated by CR LF, whether
// the script separated them by LF or by CR LF.
QString memoLines(const std::string& text);

// Runs `command` inside an offscreen application with the program's fonts, as
// the label commands need to draw text; an exception becomes "tervona-cli
// NAME: message" on stderr and the exit status 1.
int runWithLabelFonts(const char* name, const std::function<int()>& command);

}  // namespace tervona::app
