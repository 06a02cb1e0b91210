/*
 * Builds the option tables of the "items" and "batch" commands and turns the parsed arguments into
 * run settings. Every option writes into a field of the BatchArguments it was built for, and the
 * completeness checks read those fields after parsing, so that struct must outlive the returned
 * syntax. itemsOptions gives the source and settings options. batchOptions adds the destination,
 * language and run options and replaces the completeness rule with a stricter one. batchSettings
 * puts the source's settings columns ahead of the --set values, which are then applied in order.
 */
#include "cli/batch_arguments.h"

#include <limits>

#include "batch/source_rule.h"
#include "cli/option_values.h"

namespace tervona::cli {
namespace {

// One source: a serial with its quantity, a workbook, a text file with its
// notes file, or a database with its query.
bool oneSource(const BatchArguments& a) {
    const bool files = a.textFile || a.notesFile || a.workbook;
    const bool databaseNamed = a.database || a.query;
    // A serial needs both --serial and --qty and no file or database option; "--serial X --qty 5
    // --notes-file n" matches no case and is refused.
    const bool serial = a.serialStart && a.quantity && !files && !databaseNamed;
    // A text file may bring a notes file, which is why notesFile is not excluded here.
    const bool text = a.textFile && !a.workbook && !a.serialStart && !a.quantity && !databaseNamed;
    // A workbook excludes --notes-file too, since only text files take notes from a file.
    const bool workbook = a.workbook && !a.textFile && !a.notesFile && !a.serialStart && !a.quantity && !databaseNamed;
    // A database needs both the URL and the query; either one alone matches no case.
    const bool database = a.database && a.query && !files && !a.serialStart && !a.quantity;
    return serial || text || workbook || database;
}

// The quantity is bounded to 0 through kMaxQuantity when it is parsed.
std::vector<Option> sourceOptions(BatchArguments& into) {
    return {
        {"--serial", "START", "items counting up from START (its trailing digits)", textInto(into.serialStart)},
        {"--qty", "N", "how many serial items, 0 to 99999", numberInto(into.quantity, 0, batch::kMaxQuantity)},
        {"--workbook", "PATH", "items from the rows of an xlsx, xls, ods or csv workbook", textInto(into.workbook)},
        {"--text-file", "PATH", "items from the lines of a text file", textInto(into.textFile)},
        {"--notes-file", "PATH", "the notes of the text file's items, one a line", textInto(into.notesFile)},
        {"--database", "URL", "items from the rows of a database query (read only)", textInto(into.database)},
        {"--query", "SQL", "the query: one SELECT, column 1 content, 2 name, 3 note, 4 copies", textInto(into.query)},
    };
}

}  // namespace

CommandSyntax itemsOptions(BatchArguments& into) {
    CommandSyntax syntax{"items", "SOURCE [--config PATH] [--set NAME=VALUE]...", sourceOptions(into)};
    for (Option& option : settingsOptions(into.settings)) syntax.options.push_back(std::move(option));
    syntax.notes = {
        "SOURCE: --serial START --qty N | --workbook PATH | --text-file PATH [--notes-file PATH] |",
        "        --database URL --query SQL",
        "URL: postgresql://USER@HOST:PORT/DB, mysql://USER@HOST:PORT/DB, sqlite:///PATH or odbc://DSN,",
        "     [?timeout=SECONDS]; the password from TERVONA_DB_PASSWORD or the database's own files",
        "     (~/.pgpass, the ODBC DSN; for MySQL only the variable), never an argument"};
    // The reference capture means the check sees the values filled in by parsing, not those
    // present when the syntax was built.
    syntax.complete = [&into] { return oneSource(into); };
    return syntax;
}

CommandSyntax batchOptions(BatchArguments& into) {
    // Starts from the items syntax so that both commands share the same source and settings
    // options and notes.
    CommandSyntax syntax = itemsOptions(into);
    syntax.command = "batch";
    syntax.synopsis = "SOURCE (--out-dir DIR | --print [--printer NAME]) [OPTION]...";
    std::vector<Option> more = destinationOptions(into);
    for (Option& option : languageOptions(into.language)) more.push_back(std::move(option));
    more.insert(more.end(), {
        {"--start", "ROW,COLUMN", "the first cell of the first A4 sheet, from 1,1", cellInto(into.startCell)},
        {"--verify", "", "read every label back before it goes out", switchInto(into.verify)},
        {"--report", "", "write the run report beside the label pictures", switchInto(into.report)},
        {"--from", "K", "start at item K, named as in a whole run",
         // Any item of any source (a workbook has up to 1,048,576 rows); one
         // beyond the source's last item is refused once the source is open.
         numberInto(into.fromItem, 1, std::numeric_limits<int>::max())},
        {"--items", "RANGES", "make only these items", rangesInto(into.items)},
        {"--skip-made", "", "make only the items the journal does not hold as made", switchInto(into.skipMade)},
        {"--refuse-repeats", "", "make nothing when any item was made before", switchInto(into.refuseRepeats)},
    });
    for (Option& option : more) syntax.options.push_back(std::move(option));
    syntax.notes.push_back("RANGES: item numbers and ranges from 1, such as 1-20,35,40-");
    syntax.complete = [&into] {
        // --printer or a language option without --print has nowhere to go and is refused.
        const bool printerAlone = (into.printer || into.language.given()) && !into.print;
        const bool oneGuard = !(into.skipMade && into.refuseRepeats);
        // The != on two bools demands exactly one destination: --out-dir alone or --print alone
        // passes, both or neither fails.
        return oneSource(into) && !printerAlone && oneGuard && into.outDir.has_value() != into.print;
    };
    return syntax;
}

std::vector<Option> destinationOptions(BatchArguments& into) {
    return {{"--out-dir", "DIR", "write the labels into the folder DIR", textInto(into.outDir)},
            {"--print", "", "print the labels instead", switchInto(into.print)},
            {"--printer", "NAME", "print to NAME instead of the stored printer", textInto(into.printer)}};
}

settings::Settings batchSettings(const BatchArguments& arguments) {
    SettingsArguments settings = arguments.settings;
    // The source options come first, so --set can still change what they set.
    std::vector<std::pair<std::string, std::string>> sources;
    // A serial source writes its start and quantity into the settings columns and turns cb_autoadd
    // on.
    if (arguments.serialStart) {
        sources = {{"edt_start", *arguments.serialStart},
                   {"edt_qty", std::to_string(arguments.quantity.value_or(0))},
                   {"cb_autoadd", "1"}};
    } else {
        // Any other source turns cb_autoadd off, so a serial stored in the --config file does not
        // take the place of the named source.
        sources = {{"cb_autoadd", "0"}};
    }
    // Inserted at the front because startSettings applies the sets in order: a later --set
    // edt_qty=7 overrides the value from --qty.
    settings.sets.insert(settings.sets.begin(), sources.begin(), sources.end());
    return startSettings(settings);
}

}  // namespace tervona::cli
