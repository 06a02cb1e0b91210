/*
 * Holds the setup shared by the command-line commands. It provides the --config and --set options
 * and builds the run settings from the initial values, then the settings file, then each --set in
 * turn. It normalizes memo text to CRLF line endings. It runs a command inside an offscreen Qt GUI
 * application with CJK font substitutions, reporting any std::exception on stderr with exit code
 * 1.
 */
#include "cli/cli_start.h"

#include <QGuiApplication>
#include <iostream>
#include <stdexcept>

#include "cli/option_values.h"
#include "cli/private_runtime_folder.h"
#include "cli/terminal_text.h"
#include "settings/settings_columns.h"
#include "settings/settings_store.h"
#include "label/cjk_fonts.h"
#include "label/system_error_text.h"

namespace tervona::cli {

std::vector<Option> settingsOptions(SettingsArguments& into) {
    // Splits at the first '=', so the value may itself hold '=': "edt_start=A=1" sets edt_start to
    // "A=1". Only the name is checked here, against the known settings columns; the value is
    // stored as given.
    const Take set = [&into](const std::string& value, std::string& why) {
        const auto equals = value.find('=');
        if (equals == std::string::npos) {
            why = "要写成 列名=值";
            return false;
        }
        const std::string name = value.substr(0, equals);
        if (!settings::findSettingsColumn(name)) {
            why = "设置里没有 " + name + " 这一列";
            return false;
        }
        into.sets.emplace_back(name, value.substr(equals + 1));
        return true;
    };
    return {{"--config", "PATH", "start from the settings stored in this settings file", textInto(into.configPath)},
            {"--set", "NAME=VALUE", "set one settings column in its stored form (repeatable)", set}};
}

settings::Settings startSettings(const SettingsArguments& arguments) {
    // The stored file replaces the initial values wholesale, and the --set entries are applied on
    // top in their given order, so the last one for a column wins.
    settings::Settings settings = settings::Settings::initial();
    if (arguments.configPath) {
        // A partial file would silently run with defaults (PNG for JPEG, the
        // note of a fresh start): the command line refuses it, as the window warns.
        const std::string& path = *arguments.configPath;
        const settings::StoredSettings stored = settings::readSettingsFile(path);
        // A file without its settings row is refused rather than read as all defaults.
        if (!stored.rowFound)
            throw std::runtime_error("设置文件 “" + path + "” 里没有设置记录（第 1 行），不能使用。请选择本程序保存的设置文件。");
        // The first missing column is named, so the operator learns which one the file lacks.
        if (const auto missing = settings::firstMissingColumn(stored))
            throw std::runtime_error("设置文件 “" + path + "” 缺少列 “" + std::string(*missing) +
                                     "”，不能使用。请选择本程序保存的完整设置文件。");
        settings = stored.values;
    }
    for (const auto& [name, value] : arguments.sets) settings.set(name, value);
    return settings;
}

QString memoLines(const std::string& text) {
    // CRLF is first reduced to LF, so that existing CRLF pairs do not become CR CR LF: "a\r\nb\nc"
    // becomes "a\r\nb\r\nc".
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int runWithLabelFonts(std::string_view name, const std::function<int()>& command) {
    // Set only when unset, so a platform chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char program[] = "tervona-cli";
    char* argv[] = {program, nullptr};
    // Declared before the application, so by C++ destruction order it outlives it.
    const PrivateRuntimeFolder runtimeFolder;
    QGuiApplication application(argc, argv);
    label::installCjkFontSubstitutions();
    // Any std::exception from the command becomes one line naming the command, with exit code 1.
    try {
        return command();
    } catch (const std::exception& error) {
        std::cerr << "tervona-cli " << name << ": " << terminalText(label::exceptionText(error).toStdString())
                  << '\n';
        return 1;
    }
}

}  // namespace tervona::cli
