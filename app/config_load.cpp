/*
 * Loads the settings of the windows from config.mdb in the data folder and saves them back.
 * configloadDB reads the file, applies the row to the controls, then the bound printer-language
 * and database-source tables, then runs the dependent steps. configsaveDB writes the controls back
 * only when loaded_ shows that a load put the whole row into the controls. A failed load or save
 * is told to the operator in one error message.
 */
#include "app/config_load.h"

#include <exception>
#include <utility>

#include "label/operator_dialogs.h"
#include "settings/settings_store.h"

namespace tervona::app {

ConfigLoad::ConfigLoad(std::filesystem::path dataFolder, SettingsWindows windows,
                       DependentSteps dependentSteps, label::OperatorDialogs& dialogs)
    : dataFolder_(std::move(dataFolder)),
      windows_(windows),
      dependentSteps_(std::move(dependentSteps)),
      dialogs_(dialogs) {}

void ConfigLoad::bindPrinterLanguages(PrinterLanguageBinding binding) {
    printerLanguages_ = std::move(binding);
}

void ConfigLoad::bindDatabaseSource(DatabaseSourceBinding binding) { databaseSource_ = std::move(binding); }

// The file name is fixed; only the folder varies.
std::filesystem::path ConfigLoad::settingsFile() const { return dataFolder_ / "config.mdb"; }

void ConfigLoad::configloadDB() {
    std::error_code error;
    // The error_code overload keeps a filesystem error from throwing; such an error counts as an
    // absent file.
    const bool present = std::filesystem::exists(settingsFile(), error);
    // A present file that fails to load stops here, so the dependent steps do not run. An absent
    // file is reported but the steps still run.
    if (present && !applyStoredRow()) return;
    if (!present) reportUnloaded("设置文件 “" + settingsFile().string() + "” 不存在。");
    // A throwing step ends the remaining steps silently, with no message to the operator.
    try {
        for (const auto& step : dependentSteps_) step();
    } catch (const std::exception&) {
        // The derived values keep what the steps before it made; the row is loaded.
    }
}

// True when the whole row is in the controls.
bool ConfigLoad::applyStoredRow() {
    try {
        const settings::StoredSettings stored = settings::readSettingsFile(settingsFile());
        // Values are applied before the column check, so a file missing a column still leaves what
        // it had in the controls, while loaded_ stays false.
        applySettings(stored.values, windows_, stored.loadSteps);
        if (const auto missing = settings::firstMissingColumn(stored)) {
            reportUnloaded("设置文件 “" + settingsFile().string() + "” 缺少列 “" +
                           std::string(*missing) + "”。");
            return false;
        }
        // The tables are applied only after the column check passes, and only when their bindings
        // were set.
        if (printerLanguages_.apply) printerLanguages_.apply(stored.printerLanguages);
        if (databaseSource_.apply) databaseSource_.apply(stored.databaseSource);
    } catch (const std::exception& failure) {
        reportUnloaded(failure.what());
        return false;
    }
    // The only place loaded_ becomes true, so saving depends on a complete load.
    loaded_ = true;
    return true;
}

void ConfigLoad::reportUnloaded(const std::string& reason) {
    // The '\r' starts a second line that tells the operator the settings will not be saved on
    // exit.
    dialogs_.message(label::OperatorDialogs::Icon::Error,
                     QString::fromStdString(reason) +
                         "\r设置未能全部载入。退出时不保存设置，以免覆盖设置文件。",
                     label::OperatorDialogs::Buttons::Ok);
}

void ConfigLoad::configsaveDB() {
    if (!loaded_) return;
    try {
        std::optional<settings::StoredPrinterLanguages> languages;
        if (printerLanguages_.collect) languages = printerLanguages_.collect();
        // The outer optional is empty when there is no binding, and then nullptr reaches the
        // writer; the inner one carries the collected source.
        std::optional<std::optional<settings::StoredDatabaseSource>> database;
        if (databaseSource_.collect) database = std::optional(databaseSource_.collect());
        settings::writeSettingsFile(settingsFile(), collectSettings(windows_), languages ? &*languages : nullptr,
                                    database ? &*database : nullptr);
    } catch (const std::exception& failure) {
        // A failed save is reported rather than rethrown.
        dialogs_.message(label::OperatorDialogs::Icon::Error,
                         QString::fromStdString(failure.what()) + "\r设置未保存。",
                         label::OperatorDialogs::Buttons::Ok);
    }
}

}  // namespace tervona::app
