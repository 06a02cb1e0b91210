#include "cli/language_arguments.h"

#include <charconv>

namespace tervona::app {

bool LanguageArguments::names(const std::string& option) {
    return option == "--language" || option == "--dpi";
}

bool LanguageArguments::take(const std::string& option, const std::string& value) {
    if (option == "--language") {
        language = print::languageNamed(QString::fromStdString(value));
        return language.has_value();
    }
    long long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) return false;
    dpi = print::languageDpi(number);
    return dpi.has_value();
}

print::LanguageChoice LanguageArguments::over(print::LanguageChoice stored) const {
    if (language) stored.language = *language;
    if (dpi) stored.dpi = *dpi;
    return stored;
}

}  // namespace tervona::app
