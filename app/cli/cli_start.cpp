#include "app/cli/cli_start.h"

#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "settings/settings_store.h"
#include "label/cjk_fonts.h"

namespace tervona::app {

bool SettingsArguments::take(const std::string& option, const std::string& value) {
    if (option == "--config") {
        configPath = value;
        return true;
    }
    const auto equals = value.find('=');
    if (option != "--set" || equals == std::string::npos) return false;
    sets.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return true;
}

settings::Settings startSettings(const SettingsArguments& arguments) {
    settings::Settings settings = settings::Settings::initial();
    if (arguments.configPath) {
        settings = settings::readSettingsFile(*arguments.configPath).values;
    }
    for (const auto& [name, value] : arguments.sets) settings.set(name, value);
    return settings;
}

QString memoLines(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int runWithLabelFonts(const char* name, const std::function<int()>& command) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char program[] = "tervona-cli";
    char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    label::installCjkFontSubstitutions();
    try {
        return command();
    } catch (const std::exception& error) {
        // Operator messages separate their lines by CR, which a terminal
        // would print over each other.
        std::string message = error.what();
        std::replace(message.begin(), message.end(), '\r', '\n');
        std::cerr << "tervona-cli " << name << ": " << message << '\n';
        return 1;
    }
}

}  // namespace tervona::app
