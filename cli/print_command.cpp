#include "cli/commands.h"

#include <iostream>
#include <optional>

#include "cli/cli_start.h"
#include "cli/print_run_settings.h"
#include "label/label_geometry.h"
#include "print/number_text.h"
#include "print/pacer.h"
#include "print/cups/cups_printing_system.h"
#include "print/single_print.h"
#include "settings/label_settings_from_settings.h"

namespace tervona::app {
namespace {

constexpr const char* kPrintUsage =
    "usage: tervona-cli print --text CONTENT [--copies N] [--start ROW,COLUMN] [--printer NAME]\n"
    "                         [--language zpl|tspl|driver] [--dpi 203|300|600]\n"
    "                         [--config PATH] [--set COLUMN=VALUE]... [--verify]\n";

struct PrintArguments {
    std::string content;
    QString copies = QStringLiteral("1");
    int startRow = 1;
    int startColumn = 1;
    std::optional<QString> printer;
    LanguageArguments language;
    SettingsArguments settings;
    bool verify = false;  // read the label back before it is printed
};

// "ROW,COLUMN", both whole numbers from 1.
bool parseStart(const std::string& value, PrintArguments& parsed) {
    const QStringList parts = QString::fromStdString(value).split(',');
    if (parts.size() != 2) return false;
    const std::optional<int> row = print::numberValue(parts[0]);
    const std::optional<int> column = print::numberValue(parts[1]);
    if (!row || !column || *row < 1 || *column < 1) return false;
    parsed.startRow = *row;
    parsed.startColumn = *column;
    return true;
}

bool takeOption(const std::string& option, const std::string& value, PrintArguments& parsed) {
    if (option == "--text") parsed.content = value;
    else if (option == "--copies") parsed.copies = QString::fromStdString(value);
    else if (option == "--start") return parseStart(value, parsed);
    else if (option == "--printer") parsed.printer = QString::fromStdString(value);
    else if (LanguageArguments::names(option)) return parsed.language.take(option, value);
    else return parsed.settings.take(option, value);
    return true;
}

std::optional<PrintArguments> parseArguments(const std::vector<std::string>& args) {
    PrintArguments parsed;
    bool haveText = false;
    std::size_t i = 0;
    while (i < args.size()) {
        if (args[i] == "--verify") {  // the one option without a value
            parsed.verify = true;
            ++i;
            continue;
        }
        if (i + 1 >= args.size() || !takeOption(args[i], args[i + 1], parsed)) return std::nullopt;
        haveText = haveText || args[i] == "--text";
        i += 2;
    }
    const bool copiesWhole = parsed.copies.isEmpty() || label::isDigitsOnly(parsed.copies);
    if (!haveText || !copiesWhole) return std::nullopt;
    return parsed;
}

int printCopies(const PrintArguments& arguments) {
    const settings::Settings values = startSettings(arguments.settings);
    print::CupsPrintingSystem printing;
    print::EventLoopPacer pacer;
    print::SheetRun run;
    run.layout = layoutFrom(values);
    run.printer = printerFrom(values, arguments.printer, printing,
                              storedPrinterLanguages(arguments.settings), arguments.language);
    if (run.layout.a4Sheet && (arguments.startRow > run.layout.sheetRows ||
                               arguments.startColumn > run.layout.sheetColumns)) {
        std::cerr << "tervona-cli print: --start lies outside the sheet of " << run.layout.sheetRows
                  << " rows and " << run.layout.sheetColumns << " columns\n" << kPrintUsage;
        return 2;
    }
    run.startRow = arguments.startRow;
    run.startColumn = arguments.startColumn;
    QString copiesText = arguments.copies;
    const int copies = print::singlePrintCopies(copiesText);
    label::LabelSettings labelSettings = settings::labelSettingsFrom(values);
    print::SinglePrintHooks hooks;
    const QString content = memoLines(arguments.content);
    run.verifyPrinted = arguments.verify;
    hooks.sent = [](const print::SheetOutcome& job) {
        std::cout << "job " << job.job << " printer " << job.printer.toStdString() << " labels "
                  << job.labels << std::endl;
    };
    print::runSinglePrint(content, copies, labelSettings, run,
                          {&printing, &pacer}, hooks);
    return 0;
}

}  // namespace

int runPrintCommand(const std::vector<std::string>& args) {
    const std::optional<PrintArguments> arguments = parseArguments(args);
    if (!arguments) {
        std::cerr << kPrintUsage;
        return 2;
    }
    return runWithLabelFonts("print", [&] { return printCopies(*arguments); });
}

}  // namespace tervona::app
