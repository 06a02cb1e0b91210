/*
 * Defines the print command. printOptions binds each option to a field of PrintArguments.
 * printCopies builds a sheet run from the stored settings and those fields, then hands it to
 * runSinglePrint. The layout and printer come from print_run_settings, and the start cell is
 * checked against the sheet before anything is sent. Each job sent is reported on stdout, and
 * printOptions is reused through describedSyntax for the usage text when the start cell is
 * rejected.
 */
#include "cli/commands.h"

#include <iostream>
#include <optional>
#include <tuple>

#include "cli/cli_start.h"
#include "cli/option_values.h"
#include "cli/print_run_settings.h"
#include "label/label_geometry.h"
#include "print/pacer.h"
#include "print/cups/cups_printing_system.h"
#include "print/single_print.h"
#include "settings/label_settings_from_settings.h"

namespace tervona::cli {
namespace {

struct PrintArguments {
    std::optional<std::string> content;
    std::string copies = "1";  // digits, or empty for 1; held to its limits by the single print
    std::optional<std::pair<int, int>> startCell;  // row, column, from 1
    std::optional<std::string> printer;
    LanguageArguments language;
    SettingsArguments settings;
    bool verify = false;  // read the label back before it is printed
};

CommandSyntax printOptions(PrintArguments& into) {
    // The text is stored before it is checked, and an empty value is accepted. Only digits are
    // checked here; the 0 to 9999 limit is left to singlePrintCopies.
    const Take copies = [&into](const std::string& value, std::string&) {
        into.copies = value;
        return value.empty() || label::isDigitsOnly(QString::fromStdString(value));
    };
    CommandSyntax syntax{"print", "--text CONTENT [OPTION]...",
                         {{"--text", "CONTENT", "the content; lines separated by LF or CR LF", textInto(into.content)},
                          {"--copies", "N", "how many labels, 0 to 9999, default 1", copies},
                          {"--start", "ROW,COLUMN", "the first cell of the A4 sheet, from 1,1", cellInto(into.startCell)},
                          {"--printer", "NAME", "print to NAME instead of the stored printer", textInto(into.printer)}}};
    for (Option& option : languageOptions(into.language)) syntax.options.push_back(std::move(option));
    syntax.options.push_back({"--verify", "", "read the label back before it is printed", switchInto(into.verify)});
    for (Option& option : settingsOptions(into.settings)) syntax.options.push_back(std::move(option));
    // --text is the only option the command cannot run without.
    syntax.complete = [&into] { return into.content.has_value(); };
    return syntax;
}

int printCopies(const PrintArguments& arguments) {
    const settings::Settings values = startSettings(arguments.settings);
    print::CupsPrintingSystem printing;
    print::EventLoopPacer pacer;
    print::SheetRun run;
    run.layout = layoutFrom(values);
    std::optional<QString> printer;
    if (arguments.printer) printer = QString::fromStdString(*arguments.printer);
    run.printer = printerFrom(values, printer, printing,
                              storedPrinterLanguages(arguments.settings), arguments.language);
    // Without --start the run begins at row 1, column 1.
    std::tie(run.startRow, run.startColumn) = arguments.startCell.value_or(std::pair{1, 1});
    // Only an A4 sheet has rows and columns to check. For example, --start 5,3 on a sheet of 4
    // rows ends with exit status 2 and the usage text, and nothing is printed.
    if (run.layout.a4Sheet && (run.startRow > run.layout.sheetRows || run.startColumn > run.layout.sheetColumns)) {
        std::cerr << "tervona-cli print: --start lies outside the sheet of " << run.layout.sheetRows
                  << " rows and " << run.layout.sheetColumns << " columns\n"
                  << usageText(describedSyntax(printOptions));
        return 2;
    }
    QString copiesText = QString::fromStdString(arguments.copies);
    // An empty copies text stands for 1, per the field's own comment.
    const int copies = print::singlePrintCopies(copiesText);
    label::LabelSettings labelSettings = settings::labelSettingsFrom(values);
    print::SinglePrintHooks hooks;
    // The content is always present here, because the syntax's completeness check required --text.
    const QString content = memoLines(*arguments.content);
    run.verifyPrinted = arguments.verify;
    // Writes one line on stdout for each job the print reports, naming its job, printer and label
    // count.
    const auto sent = [](const print::SheetOutcome& job) {
        std::cout << "job " << job.job << " printer " << job.printer.toStdString() << " labels "
                  << job.labels << std::endl;
    };
    print::runSinglePrint(content, copies, labelSettings, run,
                          {&printing, &pacer, label::systemClock(), sent}, hooks);
    // Exit status 0 follows whenever runSinglePrint returns.
    return 0;
}

}  // namespace

Command printCommand() { return commandOf(printOptions, printCopies, Start::WithLabelFonts); }

}  // namespace tervona::cli
