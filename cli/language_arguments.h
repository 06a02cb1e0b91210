#pragma once

#include <optional>
#include <vector>

#include "cli/option_table.h"
#include "print/printer_language.h"

namespace tervona::cli {

// --language zpl|tspl|driver and --dpi N of "print" and "batch --print": the
// printer's language and resolution for this run, over what the settings
// file keeps for that printer.
struct LanguageArguments {
    std::optional<print::PrinterLanguage> language;
    std::optional<int> dpi;

    bool given() const { return language || dpi; }
    print::LanguageChoice over(print::LanguageChoice stored) const;
};

// The two options, taken into `into`; a language or resolution that is none
// of the choices is refused.
std::vector<Option> languageOptions(LanguageArguments& into);

}  // namespace tervona::cli
