/*
 * Helpers shared by the command-line commands. They build settings from a config file plus --set
 * overrides, split NAME=VALUE and normalise memo line breaks. They also run work inside a
 * windowless QGuiApplication that turns exceptions into status 1.
 */
#include "app/cli/cli_settings.h"

#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "label/cjk_fonts.h"
#include "settings/settings_store.h"

namespace tervona::app {

settings::Settings commandSettings(const std::optional<std::string>& configPath,
                                   const std::vector<std::pair<std::string, std::string>>& sets) {
    settings::Settings values = settings::Settings::initial();
    if (configPath) {
        values = settings::readSettingsFile(*configPath).values;
    }
    // Sets are applied in order, so a later --set of the same name wins.
    for (const auto& [name, value] : sets) values.set(name, value);
    return values;
}

std::optional<std::pair<std::string, std::string>> splitSet(const std::string& value) {
    const auto equals = value.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // Splits at the first '=': "a=b=c" gives "a" and "b=c", and "=x" gives an empty name.
    return std::make_pair(value.substr(0, equals), value.substr(equals + 1));
}

QString memoLines(const std::string& text) {
    // CR LF is first reduced to LF so that the second step does not double it; "a\r\nb" and "a\nb"
    // both become "a\r\nb".
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int runWithLabelApplication(const char* command, const std::function<int()>& work) {
    // offscreen is set only when the caller chose no platform, so the command runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tervona-cli";
    // argc and argv stay alive for the whole life of application, which QGuiApplication requires.
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    label::installCjkFontSubstitutions();
    try {
        return work();
    } catch (const std::exception& error) {
        // Operator messages separate their lines by CR, which a terminal
        // would print over each other.
        std::string message = error.what();
        std::replace(message.begin(), message.end(), '\r', '\n');
        std::cerr << "tervona-cli " << command << ": " << message << '\n';
        return 1;
    }
}

}  // namespace tervona::app
