/*
 * Shared start-up steps for the command-line tool: reading the settings options, building the
 * starting settings, turning text into the memo's CR LF form, and running a command inside a
 * windowless Qt GUI application with CJK font substitutions installed. A command's parser feeds
 * each option and value to SettingsArguments::take. startSettings later lays the collected --set
 * values over the initial or --config settings. runWithLabelFonts wraps the command's work and
 * turns any escaping exception into exit status 1.
 */
#include "app/cli/cli_start.h"

#include <QGuiApplication>
#include <iostream>
#include <stdexcept>

#include "app/cli/private_runtime_folder.h"
#include "app/cli/terminal_text.h"
#include "settings/settings_columns.h"
#include "settings/settings_store.h"
#include "label/cjk_fonts.h"

namespace tervona::app {

// Returns false for any option other than --config and --set, so the caller can treat false as bad
// arguments. A repeated --config keeps the last path.
bool SettingsArguments::take(const std::string& option, const std::string& value) {
    if (option == "--config") {
        configPath = value;
        return true;
    }
    // The value splits at the first '=', so "a=b=c" names column "a" with value "b=c".
    const auto equals = value.find('=');
    if (option != "--set" || equals == std::string::npos) return false;
    const std::string name = value.substr(0, equals);
    if (!settings::findSettingsColumn(name)) {
        std::cerr << "tervona-cli: --set names no settings column: " << name << '\n';
        return false;
    }
    sets.emplace_back(name, value.substr(equals + 1));
    return true;
}

settings::Settings startSettings(const SettingsArguments& arguments) {
    settings::Settings settings = settings::Settings::initial();
    if (arguments.configPath) {
        // The file's values replace the initial settings as a whole, not column by column.
        settings = settings::readSettingsFile(*arguments.configPath).values;
    }
    // Sets apply in the order given, so a later --set of the same column wins.
    for (const auto& [name, value] : arguments.sets) settings.set(name, value);
    return settings;
}

// CR LF is first folded to LF so it does not become CR CR LF. For example "a\r\nb\nc" becomes
// "a\r\nb\r\nc"; a lone CR is left as it is.
QString memoLines(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int runWithLabelFonts(const char* name, const std::function<int()>& command) {
    // Without a display the GUI application could not start; a platform the caller already chose
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char program[] = "tervona-cli";
    char* argv[] = {program, nullptr};
    // Declared before the application, so it is destroyed after it and lasts the whole run.
    const PrivateRuntimeFolder runtimeFolder;
    // QGuiApplication keeps references to argc and argv, so both must outlive it, which their
    // earlier declaration ensures.
    QGuiApplication application(argc, argv);
    label::installCjkFontSubstitutions();
    try {
        return command();
    } catch (const std::exception& error) {
        // The command's name prefixes the message, for example "tervona-cli print: ...".
        std::cerr << "tervona-cli " << name << ": " << terminalText(error.what()) << '\n';
        return 1;
    }
}

}  // namespace tervona::app
