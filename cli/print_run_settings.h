#pragma once

#include <QString>
#include <optional>

#include "cli/cli_start.h"
#include "cli/language_arguments.h"
#include "label/print_layout.h"
#include "print/sheet_output.h"
#include "settings/settings.h"

namespace tervona::print {
class PrintingSystem;
}

namespace tervona::cli {

// The layout as the print settings window derives it after a load: the pace
// and column lists' reactions, then its OK command (whose margin messages go
// to stderr, the margins zeroed as in the window).
label::PrintLayout layoutFrom(const settings::Settings& values);

// The printer of the settings, or `printer` when given, with the page size
// and centring of the settings, and the language `languages` keeps for that
// printer with `language` over it.
print::PrinterChoice printerFrom(const settings::Settings& values, const std::optional<QString>& printer,
                                 const print::PrintingSystem& printing,
                                 const print::PrinterLanguages& languages = {},
                                 const LanguageArguments& language = {});

// Each printer's language as the --config file keeps it; none without --config.
// Throws std::runtime_error for a file that cannot be read.
print::PrinterLanguages storedPrinterLanguages(const SettingsArguments& arguments);

}  // namespace tervona::cli
