/*
 * Reads --language and --dpi for one run and lays them over the stored printer choice, each given
 * value replacing only its stored one.
 */
#include "cli/language_arguments.h"

#include <limits>

#include "cli/option_values.h"

namespace tervona::cli {

std::vector<Option> languageOptions(LanguageArguments& into) {
    const Take language = [&into](const std::string& value, std::string&) {
        into.language = print::languageNamed(QString::fromStdString(value));
        return into.language.has_value();
    };
    const Take dpi = [&into](const std::string& value, std::string&) {
        // Any non-negative whole number is read first; languageDpi then decides which resolutions
        // count, and an unreadable or refused value leaves dpi empty and fails the option.
        const std::optional<long long> number = wholeNumber(value, 0, std::numeric_limits<long long>::max());
        into.dpi = number ? print::languageDpi(*number) : std::nullopt;
        return into.dpi.has_value();
    };
    return {{"--language", "zpl|tspl|driver", "the printer's language for this run", language},
            {"--dpi", "203|300|600", "the printer's resolution for this run", dpi}};
}

print::LanguageChoice LanguageArguments::over(print::LanguageChoice stored) const {
    if (language) stored.language = *language;
    if (dpi) stored.dpi = *dpi;
    return stored;
}

}  // namespace tervona::cli
