/*
 * Rebuilds from stored settings what the print settings window would derive. layoutFrom reads the
 * pace, column and page fields and runs them through deriveOnOk. printerFrom picks the printer,
 * page size, centring and language. storedPrinterLanguages reads each printer's language from the
 * --config file. Stored list positions are read through listPosition, so an unreadable or
 * out-of-range number becomes a fallback. Margin faults found while deriving go to stderr and do
 * not stop the run.
 */
#include "cli/print_run_settings.h"

#include <iostream>

#include "label/label_geometry.h"
#include "label/label_number_settings.h"
#include "print/number_text.h"
#include "print/print_ok_derivation.h"
#include "print/print_choices.h"
#include "print/printing_system.h"
#include "settings/settings_store.h"

namespace tervona::cli {
namespace {

// A stored list position, or `fallback` when it is no position of the list.
int listPosition(const settings::Settings& values, const char* name, int count, int fallback) {
    // A missing or non-numeric value is passed on as -1, so it gets the fallback like any other
    // non-position.
    const std::optional<int> stored = print::numberValue(QString::fromStdString(values.get(name)));
    return print::positionOrFallback(stored.value_or(-1), count, fallback);
}

}  // namespace

label::PrintLayout layoutFrom(const settings::Settings& values) {
    label::PrintLayout current;
    // The stored position picks one entry of the pace choices; a bad position picks
    // kDefaultRowsPerMinutePosition instead.
    current.rowsPerMinute = print::rowsPerMinuteChoices()
        [listPosition(values, "cb_print_freq", print::rowsPerMinuteChoices().size(),
                      print::kDefaultRowsPerMinutePosition)].toInt();
    // Positions count from 0 and columns from 1: stored position 2 gives 3 label columns, and no
    // valid value gives 1 column.
    current.labelColumns = listPosition(values, "cb_cols", print::kLabelColumnChoices, 0) + 1;
    print::PrintFields fields;
    const auto text = [&values](const char* name) { return QString::fromStdString(values.get(name)); };
    fields.cb_a4 = values.get("cb_a4") == "1";
    // Each stored field is copied only when isDigitsOnly accepts it; any other text becomes an
    // empty QString, so "12.5" arrives as "".
    for (auto [name, field] : {std::pair{"edt_page_w", &print::PrintFields::edt_page_w},
                               {"edt_page_h", &print::PrintFields::edt_page_h},
                               {"edt_print_w", &print::PrintFields::edt_print_w},
                               {"edt_print_h", &print::PrintFields::edt_print_h},
                               {"edt_print_L", &print::PrintFields::edt_print_L},
                               {"edt_print_r", &print::PrintFields::edt_print_r},
                               {"edt_print_t", &print::PrintFields::edt_print_t},
                               {"edt_print_b", &print::PrintFields::edt_print_b},
                               {"edt_a4_left", &print::PrintFields::edt_a4_left},
                               {"edt_a4_right", &print::PrintFields::edt_a4_right},
                               {"edt_a4_top", &print::PrintFields::edt_a4_top},
                               {"edt_a4_bot", &print::PrintFields::edt_a4_bot}})
        fields.*field = label::isDigitsOnly(text(name)) ? text(name) : QString();
    // Positions are accepted up to 50 list entries; anything else becomes -1, which is no
    // position.
    fields.cb_a4_rows = listPosition(values, "cb_a4_rows", 50, -1);
    fields.cb_a4_cols = listPosition(values, "cb_a4_cols", 50, -1);
    const print::OkDerivation derived = print::deriveOnOk(fields, current);
    for (const print::MarginFault fault : derived.faults)
        std::cerr << "tervona-cli print: " << print::marginFaultMessage(fault).toStdString() << '\n';
    return derived.layout;
}

print::PrinterChoice printerFrom(const settings::Settings& values, const std::optional<QString>& printer,
                                 const print::PrintingSystem& printing,
                                 const print::PrinterLanguages& languages,
                                 const LanguageArguments& language) {
    print::PrinterChoice choice;
    const QStringList names = printing.printerNames();
    // -1 marks a stored position that names none of the printers the system reports now.
    const int stored = listPosition(values, "cb_printers", names.size(), -1);
    // --printer wins over the stored printer; with neither, the printer name is empty.
    choice.cb_printers = printer.value_or(stored >= 0 ? names[stored] : QString());
    choice.edt_page_w = QString::fromStdString(values.get("edt_page_w"));
    choice.edt_page_h = QString::fromStdString(values.get("edt_page_h"));
    // An empty stored page size falls back to the size's default text.
    if (choice.edt_page_w.isEmpty()) choice.edt_page_w = label::kPageWidth.defaultText();
    if (choice.edt_page_h.isEmpty()) choice.edt_page_h = label::kPageHeight.defaultText();
    choice.cb_centerPrinter = values.get("cb_centerPrinter") == "1";
    const auto kept = languages.find(choice.cb_printers);
    // The command-line language arguments go over the language kept for this printer. A printer
    // with no kept language starts from a default LanguageChoice.
    choice.language = language.over(kept != languages.end() ? kept->second : print::LanguageChoice{});
    return choice;
}

print::PrinterLanguages storedPrinterLanguages(const SettingsArguments& arguments) {
    // Without --config there is no file to read, so no printer keeps a language.
    if (!arguments.configPath) return {};
    return print::languagesFromStored(settings::readSettingsFile(*arguments.configPath).printerLanguages);
}

}  // namespace tervona::cli
