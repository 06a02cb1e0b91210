#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace tervona::app {

// The settings a command starts from: those stored in the --config file (as
// far as the program's load reads them) or the initial ones, then each --set
// in the order given. Throws std::runtime_error for an unreadable file and
// std::invalid_argument for a name that is not a settings column.
settings::Settings commandSettings(const std::optional<std::string>& configPath,
                                   const std::vector<std::pair<std::string, std::string>>& sets);

// "NAME=VALUE" of --set, or nothing when there is no "=".
std::optional<std::pair<std::string, std::string>> splitSet(const std::string& value);

// The text as the content memo carries it: lines separated by CR LF, whether
// the script separated them by LF or by CR LF.
QString memoLines(const std::string& text);

// Runs `work` with the application object the label needs (no display, the
// CJK font substitutions); an error becomes "tervona-cli COMMAND: message" on
// stderr and status 1.
int runWithLabelApplication(const char* command, const std::function<int()>& work);

}  // namespace tervona::app
