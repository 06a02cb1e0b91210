#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "app/settings_binding.h"
#include "settings/database_source_table.h"
#include "settings/printer_language_table.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

// The settings of the three windows kept in the file config.mdb of the
// operator's data folder (settings::dataFolder()): loaded into the controls
// once shortly after start, saved from them once at the confirmed exit. A
// failure of either is told to the operator once, naming the file and the reason.
class ConfigLoad {
public:
    // Runs after the stored values are in the controls, in this order: the
    // reactions of cb_showInfo and cb_autonote, the pace list, the print
    // settings confirmation, the column count, the A4 switch and the size unit.
    using DependentSteps = std::vector<std::function<void()>>;

    ConfigLoad(std::filesystem::path dataFolder, SettingsWindows windows,
               DependentSteps dependentSteps, label::OperatorDialogs& dialogs);

    // Where the table of each printer's language goes after the row is in the
    // controls (before the dependent steps), and where a save takes it from.
    // Without it the table is neither read into the windows nor written.
    struct PrinterLanguageBinding {
        std::function<void(const settings::StoredPrinterLanguages&)> apply;
        std::function<settings::StoredPrinterLanguages()> collect;
    };
    void bindPrinterLanguages(PrinterLanguageBinding binding);

    // Likewise for the database source's connection (never a password): a
    // file made before its table gives none.
    struct DatabaseSourceBinding {
        std::function<void(const std::optional<settings::StoredDatabaseSource>&)> apply;
        std::function<settings::StoredDatabaseSource()> collect;
    };
    void bindDatabaseSource(DatabaseSourceBinding binding);

    // Copies row 1 into the controls (their reactions run as values change),
    // then runs the dependent steps. A missing file applies nothing but still
    // runs the steps. A file that cannot be read, a missing column or a failing
    // reaction ends the load where it happens, keeping what was applied before
    // it; a failing dependent step skips the steps after it.
    void configloadDB();

    // Writes the controls into row 1, but only after a load that put the whole
    // row into the controls: the controls of a failed load hold defaults, and
    // saving them would replace the operator's settings.
    void configsaveDB();

    std::filesystem::path settingsFile() const;

private:
    bool applyStoredRow();
    void reportUnloaded(const std::string& reason);

    std::filesystem::path dataFolder_;
    SettingsWindows windows_;
    DependentSteps dependentSteps_;
    label::OperatorDialogs& dialogs_;
    PrinterLanguageBinding printerLanguages_;
    DatabaseSourceBinding databaseSource_;
    bool loaded_ = false;
};

}  // namespace tervona::app
