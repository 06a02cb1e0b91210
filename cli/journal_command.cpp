/*
 * Serves two commands over the label journal. journal prints one tab-separated line per run,
 * filtered by start time and content, or one line per label of a single run. reprint takes a run's
 * labels back from the journal and hands them to the command-line batch as its source. Both open
 * the journal through openOwnJournal; reprint releases it before the batch starts, with the
 * duplicate guard off and the run's id passed as the one reprinted.
 */
#include <QDate>
#include <QDateTime>
#include <iostream>
#include <limits>
#include <set>

#include "cli/batch_arguments.h"
#include "cli/command_line_run.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/terminal_text.h"
#include "batch/journal/journal_location.h"
#include "batch/item_selection.h"
#include "batch/journal/journal_source.h"
#include "settings/data_folder.h"

namespace tervona::cli {
namespace {

// A run's number as the journal gives it.
constexpr long long kMaxRunId = std::numeric_limits<std::int64_t>::max();

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", as the journal writes times.
bool validDate(const QString& text) {
    // A bare date and a date with time both pass; any other text, the empty string included, is
    // refused.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid() ||
           QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// The journal of this user, every page checked: the operator asked, and the
// listing reads much of it anyway. Throws JournalError (or DataFolderError)
// when it cannot be opened.
std::unique_ptr<batch::LabelJournal> openOwnJournal(const char* command) {
    // Filled by the open with what it set aside; empty means nothing to report.
    QString setAside;
    auto journal = batch::LabelJournal::open(batch::journalPath(settings::dataFolder()), &setAside,
                                             batch::JournalCheck::Whole);
    if (!setAside.isEmpty()) std::cerr << "tervona-cli " << command << ": " << terminalText(setAside.toStdString()) << '\n';
    return journal;
}

std::string place(const batch::LabelRecord& label) {
    // A printed label shows as printer:job, a label written to a file as its file path.
    if (!label.printer.isEmpty()) return listingField(label.printer) + ':' + std::to_string(label.job);
    return listingField(label.file);
}

int listRuns(batch::LabelJournal& journal, const std::string& since, const std::optional<std::string>& content) {
    std::optional<QString> contentText;
    if (content) contentText = QString::fromStdString(*content);
    for (const batch::RunSummary& run : journal.runs(QString::fromStdString(since), contentText))
        std::cout << run.id << '\t' << listingField(run.started) << '\t' << listingField(run.source.text()) << '\t'
                  << run.labels << '\t' << listingField(batch::runEndText(run.end, run.message)) << '\n';
    return 0;
}

int listLabels(batch::LabelJournal& journal, std::int64_t id) {
    // Checked first, so an unknown id is reported with status 1 instead of reaching the listing.
    if (!journal.run(id)) {
        std::cerr << "tervona-cli journal: no run " << id << '\n';
        return 1;
    }
    for (const batch::LabelRecord& label : journal.labels(id))
        std::cout << label.item << '\t' << listingField(label.content) << '\t' << place(label) << '\t'
                  << listingField(label.verification) << '\n';
    return 0;
}

struct JournalArguments {
    std::string since;
    std::optional<std::string> content;
    std::optional<std::int64_t> run;
};

CommandSyntax journalOptions(JournalArguments& into) {
    // The value is stored before it is checked; a bad date still fails the parse, so the stored
    // text is never used.
    const Take since = [&into](const std::string& value, std::string&) {
        into.since = value;
        return validDate(QString::fromStdString(value));
    };
    CommandSyntax syntax{"journal", "[--since DATE] [--content TEXT] | --run ID",
                         {{"--since", "DATE", "the runs from that day on (yyyy-MM-dd [HH:mm:ss])", since},
                          {"--content", "TEXT", "the runs that made a label of that content", textInto(into.content)},
                          {"--run", "ID", "that run's labels instead of the runs", numberInto(into.run, 1, kMaxRunId)}}};
    // --run lists one run's labels, so it cannot be combined with the run filters --since or
    // --content.
    syntax.complete = [&into] { return !into.run || (!into.content && into.since.empty()); };
    return syntax;
}

struct ReprintArguments {
    std::optional<std::int64_t> run;
    std::optional<batch::ItemRanges> items;  // of the journal's item numbers
    BatchArguments batch;
};

CommandSyntax reprintOptions(ReprintArguments& into) {
    CommandSyntax syntax{"reprint", "--run ID [--items RANGES] (--out-dir DIR | --print [--printer NAME]) [OPTION]...",
                         {{"--run", "ID", "the journal's run to make again", numberInto(into.run, 1, kMaxRunId)},
                          {"--items", "RANGES", "only these items of it, such as 3-7,9", rangesInto(into.items)}}};
    for (Option& option : destinationOptions(into.batch)) syntax.options.push_back(std::move(option));
    for (Option& option : settingsOptions(into.batch.settings)) syntax.options.push_back(std::move(option));
    syntax.complete = [&into] {
        // Exactly one destination, --out-dir or --print, and --printer only with --print: "--run 4
        // --out-dir x" passes, "--run 4 --out-dir x --print" fails.
        const bool placed = into.batch.outDir.has_value() != into.batch.print;
        return into.run && placed && (!into.batch.printer || into.batch.print);
    };
    return syntax;
}

std::vector<batch::LabelRecord> chosenLabels(batch::LabelJournal& journal, const ReprintArguments& arguments) {
    std::vector<batch::LabelRecord> labels = journal.labels(*arguments.run);
    if (!arguments.items) return labels;
    // Chosen among the run's labels: their item numbers may be any up to the largest int.
    std::vector<batch::LabelRecord> chosen;
    // Chosen by each label's recorded item number, not its position, so --items 3-7 keeps the
    // labels whose item is 3 to 7 even if some numbers are absent.
    for (batch::LabelRecord& label : labels)
        if (arguments.items->contains(label.item)) chosen.push_back(std::move(label));
    return chosen;
}

int listJournal(const JournalArguments& arguments) {
    const std::unique_ptr<batch::LabelJournal> journal = openOwnJournal("journal");
    return arguments.run ? listLabels(*journal, *arguments.run) : listRuns(*journal, arguments.since, arguments.content);
}

int reprint(const ReprintArguments& arguments) {
    settings::Settings settings = batchSettings(arguments.batch);
    const std::int64_t run = *arguments.run;
    std::vector<batch::LabelRecord> labels;
    {
        const std::unique_ptr<batch::LabelJournal> journal = openOwnJournal("reprint");
        if (!journal->run(run)) {
            std::cerr << "tervona-cli reprint: no run " << run << '\n';
            return 1;
        }
        labels = chosenLabels(*journal, arguments);
    }
    // An existing run with no labels, or --items matching none of them, ends here with status 1.
    if (labels.empty()) {
        std::cerr << "tervona-cli reprint: run " << run << " has no such labels\n";
        return 1;
    }
    // The factory captures labels by reference; they live in this frame until runCommandLineBatch
    // returns.
    auto source = [run, &labels] { return std::make_unique<batch::JournalSource>(run, labels); };
    // The guard is off because a reprint makes labels already made; run goes in as reprintOf.
    return runCommandLineBatch(arguments.batch, std::move(settings), {"reprint", source, batch::DuplicateGuard::Off, run});
}

}  // namespace

// Both start through runWithLabelFonts, so an exception from opening the journal becomes a message
// and status 1.
Command journalCommand() { return commandOf(journalOptions, listJournal, Start::WithLabelFonts); }
Command reprintCommand() { return commandOf(reprintOptions, reprint, Start::WithLabelFonts); }

}  // namespace tervona::cli
