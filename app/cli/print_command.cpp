/*
 * The print subcommand: it parses its options, rebuilds the print layout and printer choice from
 * the settings the way the print settings window would, and sends copies of one label through the
 * Qt printing system, paced by an event-loop pacer. runPrintCommand parses first and only then
 * starts printCopies inside runWithLabelFonts, so a GUI application exists before any label is
 * composed. An optional hook reads each composed label back before output, and another reports
 * each sent job on stdout. Exit status is 0 when done, 1 when the work throws, and 2 for bad
 * arguments or a start cell outside the sheet.
 */
#include "app/cli/commands.h"

#include <iostream>
#include <optional>

#include "app/cli/cli_start.h"
#include "label/label_geometry.h"
#include "print/number_text.h"
#include "print/print_ok_derivation.h"
#include "print/system/pacer.h"
#include "print/system/print_choices.h"
#include "print/system/qt_printing_system.h"
#include "print/system/single_print.h"
#include "batch/verify/verify_gate.h"
#include "settings/label_settings_from_settings.h"

namespace tervona::app {
namespace {

constexpr const char* kPrintUsage =
    "usage: tervona-cli print --text CONTENT [--copies N] [--start ROW,COLUMN] [--printer NAME]\n"
    "                         [--config PATH] [--set COLUMN=VALUE]... [--verify]\n";

// The parsed print options. Copies stay as text, defaulting to "1", and are only checked to be
// empty or digits before singlePrintCopies reads them. The start cell defaults to row 1, column 1.
struct PrintArguments {
    std::string content;
    QString copies = QStringLiteral("1");
    int startRow = 1;
    int startColumn = 1;
    std::optional<QString> printer;
    SettingsArguments settings;
    bool verify = false;  // read the label back before it is printed
};

// "ROW,COLUMN", both whole numbers from 1.
bool parseStart(const std::string& value, PrintArguments& parsed) {
    // "2,3" gives row 2 and column 3; "2", "2,3,4", "0,1" and a part that numberValue does not
    // read are all refused.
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
        // Every option except --verify consumes the next argument as its value; an option in last
        // place without a value fails the whole parse.
        if (i + 1 >= args.size() || !takeOption(args[i], args[i + 1], parsed)) return std::nullopt;
        // Counted only after takeOption accepted it. An empty --text still counts as text.
        haveText = haveText || args[i] == "--text";
        i += 2;
    }
    // Copies must be empty or pass label::isDigitsOnly; "-1" or "2x" fail the parse.
    const bool copiesWhole = parsed.copies.isEmpty() || label::isDigitsOnly(parsed.copies);
    if (!haveText || !copiesWhole) return std::nullopt;
    return parsed;
}

// A stored list position, or `fallback` when it is no position of the list.
int listPosition(const settings::Settings& values, const char* name, int count, int fallback) {
    // A stored value that numberValue cannot read is passed on as -1 for positionOrFallback to
    // judge against the list size.
    const std::optional<int> stored = print::numberValue(QString::fromStdString(values.get(name)));
    return print::positionOrFallback(stored.value_or(-1), count, fallback);
}

// The layout as the print settings window derives it after a load: the pace
// and column lists' reactions, then its OK command (whose margin messages go
// to stderr, the margins zeroed as in the window).
print::PrintLayout layoutFrom(const settings::Settings& values) {
    print::PrintLayout current;
    // The stored pace position picks an entry of the choices list, and its text is read as a whole
    // number.
    current.rowsPerMinute = print::rowsPerMinuteChoices()
        [listPosition(values, "cb_print_freq", print::rowsPerMinuteChoices().size(),
                      print::kDefaultRowsPerMinutePosition)].toInt();
    // Column positions count from 0, so position 0 means one label column.
    current.labelColumns = listPosition(values, "cb_cols", print::kLabelColumnChoices, 0) + 1;
    print::PrintFields fields;
    const auto text = [&values](const char* name) { return QString::fromStdString(values.get(name)); };
    // A checkbox counts as on only when stored as exactly "1".
    fields.cb_a4 = values.get("cb_a4") == "1";
    // Each stored edit text is copied only when it is digits only; anything else reaches
    // deriveOnOk as an empty field.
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
    // The A4 row and column lists are treated as having 50 positions; a stored position outside
    // them becomes -1.
    fields.cb_a4_rows = listPosition(values, "cb_a4_rows", 50, -1);
    fields.cb_a4_cols = listPosition(values, "cb_a4_cols", 50, -1);
    const print::OkDerivation derived = print::deriveOnOk(fields, current);
    // Margin faults are only reported; the derived layout is still returned and used.
    for (const print::MarginFault fault : derived.faults)
        std::cerr << "tervona-cli print: " << print::marginFaultMessage(fault).toStdString() << '\n';
    return derived.layout;
}

print::PrinterChoice printerFrom(const settings::Settings& values, const PrintArguments& arguments,
                                 const print::PrintingSystem& printing) {
    // The printer name is the --printer value when given. Otherwise it is the stored list position
    // within the printers the system offers now, or empty when that position is out of range.
    print::PrinterChoice choice;
    const QStringList names = printing.printerNames();
    const int stored = listPosition(values, "cb_printers", names.size(), -1);
    choice.cb_printers = arguments.printer.value_or(stored >= 0 ? names[stored] : QString());
    choice.edt_page_w = QString::fromStdString(values.get("edt_page_w"));
    choice.edt_page_h = QString::fromStdString(values.get("edt_page_h"));
    // Only empty page sizes fall back to 210 by 297; other texts are passed on unchecked.
    if (choice.edt_page_w.isEmpty()) choice.edt_page_w = QStringLiteral("210");
    if (choice.edt_page_h.isEmpty()) choice.edt_page_h = QStringLiteral("297");
    choice.cb_centerPrinter = values.get("cb_centerPrinter") == "1";
    return choice;
}

int printCopies(const PrintArguments& arguments) {
    const settings::Settings values = startSettings(arguments.settings);
    print::QtPrintingSystem printing;
    print::EventLoopPacer pacer;
    print::SheetRun run;
    run.layout = layoutFrom(values);
    run.printer = printerFrom(values, arguments, printing);
    // The start cell is checked only against an A4 sheet, and a cell outside it ends with status 2
    // before anything is printed.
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
    // The label settings come from the same merged values as the layout and printer.
    label::LabelSettings labelSettings = settings::labelSettingsFrom(values);
    print::SinglePrintHooks hooks;
    // The label content is put into the memo's CR LF form before it is printed or verified.
    const QString content = memoLines(arguments.content);
    if (arguments.verify)
        hooks.show = [&content, &labelSettings](const label::ComposedLabel& composed) {
            batch::verifyBeforeOutput(0, content, composed, labelSettings);
        };
    hooks.sent = [](const print::SheetOutcome& job) {
        // std::endl flushes each job line, so a script reading stdout sees each job as it is sent.
        std::cout << "job " << job.job << " printer " << job.printer.toStdString() << " labels "
                  << job.labels << std::endl;
    };
    print::runSinglePrint(content, copies, labelSettings, run,
                          {&printing, &pacer}, hooks);
    // Reached only when runSinglePrint returns; an exception from it becomes status 1 in
    // runWithLabelFonts.
    return 0;
}

}  // namespace

int runPrintCommand(const std::vector<std::string>& args) {
    const std::optional<PrintArguments> arguments = parseArguments(args);
    // Bad arguments are reported before any Qt application or printer is set up.
    if (!arguments) {
        std::cerr << kPrintUsage;
        return 2;
    }
    return runWithLabelFonts("print", [&] { return printCopies(*arguments); });
}

}  // namespace tervona::app
