#pragma once

#include <filesystem>

#include "settings/settings.h"

namespace tervona::settings {

// Makes a new settings file: table qrcode with the key id and one column per
// setting (Integer columns INTEGER, Text and Flag TEXT, Yes/No BOOLEAN as 0 or 1),
// and row id = 1 holding `settings`; and the empty table printer_language.
// The file is readable and writable by its owner only. Refuses (false) when something already exists at `path`. The
// program itself never calls this: its file is made when the program is built.
bool createSettingsFile(const std::filesystem::path& path, const Settings& settings);

}  // namespace tervona::settings
