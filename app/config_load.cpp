#include "app/config_load.h"

#include <exception>
#include <utility>

#include "settings/settings_store.h"

namespace tervona::app {

ConfigLoad::ConfigLoad(std::filesystem::path programFolder, SettingsWindows windows,
                       DependentSteps dependentSteps)
    : programFolder_(std::move(programFolder)),
      windows_(windows),
      dependentSteps_(std::move(dependentSteps)) {}

std::filesystem::path ConfigLoad::settingsFile() const { return programFolder_ / "config.mdb"; }

void ConfigLoad::configloadDB() {
    try {
        std::error_code error;
        if (std::filesystem::exists(settingsFile(), error)) {
            const std::optional<settings::StoredSettings> stored = settings::readSettingsFile(settingsFile());
            if (!stored) return;
            applySettings(stored->values, windows_, stored->loadSteps);
            if (stored->loadSteps < settings::settingsLoadOrder().size()) return;
        }
        for (const auto& step : dependentSteps_) step();
    } catch (const std::exception&) {
        // The store swallows its failures: what was applied stays, the rest is skipped.
    }
}

void ConfigLoad::configsaveDB() {
    try {
        settings::writeSettingsFile(settingsFile(), collectSettings(windows_));
    } catch (const std::exception&) {
        // A failed save leaves the stored row as it was, without a message.
    }
}

}  // namespace tervona::app
