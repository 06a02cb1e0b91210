#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "app/settings_binding.h"

namespace tervona::app {

// The settings of the three windows kept in the file config.mdb of the
// operator's data folder (settings::dataFolder()): loaded into the controls once shortly after start, saved from them
// once at the confirmed exit. Neither operation reports a failure.
class ConfigLoad {
public:
    // Runs after the stored values are in the controls, in this order: the
    // reactions of cb_showInfo and cb_autonote, the pace list, the print
    // settings confirmation, the column count, the A4 switch and the size unit.
    using DependentSteps = std::vector<std::function<void()>>;

    ConfigLoad(std::filesystem::path dataFolder, SettingsWindows windows,
               DependentSteps dependentSteps);

    // Copies row 1 into the controls (their reactions run as values change),
    // then runs the dependent steps. A missing file applies nothing but still
    // runs the steps; any other failure, in the file, a reaction or a step, ends
    // the load silently where it happens, keeping what was applied before it.
    void configloadDB();

    // Writes the controls into row 1; does nothing when the file is missing,
    // leaves the row unchanged when the write fails.
    void configsaveDB();

    std::filesystem::path settingsFile() const;

private:
    std::filesystem::path dataFolder_;
    SettingsWindows windows_;
    DependentSteps dependentSteps_;
};

}  // namespace tervona::app
