#pragma once

#include <optional>
#include <string>

#include "print/printer_language.h"

namespace tervona::app {

// --language zpl|tspl|driver and --dpi N of "print" and "batch --print": the
// printer's language and resolution for this run, over what the settings
// file keeps for that printer.
struct LanguageArguments {
    std::optional<print::PrinterLanguage> language;
    std::optional<int> dpi;

    // True for --language and --dpi.
    static bool names(const std::string& option);
    // False when the value is not one of the choices (dpi: 203, 300, 600).
    bool take(const std::string& option, const std::string& value);
    bool given() const { return language || dpi; }
    print::LanguageChoice over(print::LanguageChoice stored) const;
};

}  // namespace tervona::app
