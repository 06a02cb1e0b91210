#include <QDate>
#include <QDateTime>
#include <charconv>
#include <iostream>
#include <set>

#include "cli/batch_arguments.h"
#include "cli/command_line_run.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "batch/journal/journal_location.h"
#include "batch/item_selection.h"
#include "batch/journal/journal_source.h"
#include "settings/data_folder.h"

namespace tervona::app {
namespace {

constexpr const char* kJournalUsage =
    "usage: tervona-cli journal [--since DATE] [--content TEXT]\n"
    "       tervona-cli journal --run ID\n";
constexpr const char* kReprintUsage =
    "usage: tervona-cli reprint --run ID [--items 3-7,9] (--out-dir DIR | --print [--printer NAME])\n"
    "                           [--config PATH] [--set COLUMN=VALUE]...\n";

std::optional<std::int64_t> runId(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", as the journal writes times.
bool validDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid() ||
           QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// The journal of this user; throws JournalError (or DataFolderError) when it
// cannot be opened.
std::unique_ptr<batch::LabelJournal> openOwnJournal(const char* command) {
    QString setAside;
    auto journal = batch::LabelJournal::open(batch::journalPath(settings::dataFolder()), &setAside);
    if (!setAside.isEmpty()) std::cerr << "tervona-cli " << command << ": " << terminalText(setAside.toStdString()) << '\n';
    return journal;
}

std::string place(const batch::LabelRecord& label) {
    if (!label.printer.isEmpty()) return listingField(label.printer) + ':' + std::to_string(label.job);
    return listingField(label.file);
}

int listRuns(batch::LabelJournal& journal, const QString& since, const std::optional<QString>& content) {
    for (const batch::RunSummary& run : journal.runs(since, content))
        std::cout << run.id << '\t' << listingField(run.started) << '\t' << listingField(run.source.text()) << '\t'
                  << run.labels << '\t' << listingField(batch::runEndText(run.end, run.message)) << '\n';
    return 0;
}

int listLabels(batch::LabelJournal& journal, std::int64_t id) {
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
    QString since;
    std::optional<QString> content;
    std::optional<std::int64_t> run;
};

std::optional<JournalArguments> parseJournalArguments(const std::vector<std::string>& args) {
    JournalArguments parsed;
    if (args.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const QString value = QString::fromStdString(args[i + 1]);
        if (args[i] == "--since" && validDate(value)) parsed.since = value;
        else if (args[i] == "--content") parsed.content = value;
        else if (args[i] != "--run" || !(parsed.run = runId(args[i + 1]))) return std::nullopt;
    }
    if (parsed.run && (parsed.content || !parsed.since.isEmpty())) return std::nullopt;
    return parsed;
}

struct ReprintArguments {
    std::int64_t run = 0;
    std::optional<batch::ItemRanges> items;
    BatchArguments batch;
};

std::optional<ReprintArguments> parseReprintArguments(const std::vector<std::string>& args) {
    ReprintArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool valued = i + 1 < args.size();
        if (args[i] == "--run" && valued) {
            const auto id = runId(args[++i]);
            if (!id) return std::nullopt;
            parsed.run = *id;
        } else if (args[i] == "--items" && valued) {
            QString error;
            if (!(parsed.items = batch::ItemRanges::parse(QString::fromStdString(args[++i]), &error)))
                return std::nullopt;
        } else if (args[i] == "--print") {
            parsed.batch.print = true;
        } else if (args[i] == "--out-dir" && valued) {
            parsed.batch.outDir = args[++i];
        } else if (args[i] == "--printer" && valued) {
            parsed.batch.printer = args[++i];
        } else if (!valued || !parsed.batch.settings.take(args[i], args[i + 1])) {
            return std::nullopt;
        } else {
            ++i;
        }
    }
    const bool placed = parsed.batch.outDir.has_value() != parsed.batch.print;
    if (parsed.run == 0 || !placed || (parsed.batch.printer && !parsed.batch.print)) return std::nullopt;
    return parsed;
}

std::vector<batch::LabelRecord> chosenLabels(batch::LabelJournal& journal, const ReprintArguments& arguments) {
    std::vector<batch::LabelRecord> labels = journal.labels(arguments.run);
    if (!arguments.items || labels.empty()) return labels;
    // Labels come in item order: the last one holds the highest item number.
    const batch::ItemSelection selection = arguments.items->select(labels.back().item, nullptr);
    std::vector<batch::LabelRecord> chosen;
    for (batch::LabelRecord& label : labels)
        if (selection.contains(label.item)) chosen.push_back(std::move(label));
    return chosen;
}

}  // namespace

int runJournalCommand(const std::vector<std::string>& args) {
    const std::optional<JournalArguments> arguments = parseJournalArguments(args);
    if (!arguments) {
        std::cerr << kJournalUsage;
        return 2;
    }
    return runWithLabelFonts("journal", [&] {
        const std::unique_ptr<batch::LabelJournal> journal = openOwnJournal("journal");
        return arguments->run ? listLabels(*journal, *arguments->run)
                              : listRuns(*journal, arguments->since, arguments->content);
    });
}

int runReprintCommand(const std::vector<std::string>& args) {
    std::optional<ReprintArguments> arguments = parseReprintArguments(args);
    if (!arguments) {
        std::cerr << kReprintUsage;
        return 2;
    }
    std::optional<settings::Settings> settings;
    const int status = settingsOrStatus(arguments->batch, "reprint", settings);
    if (!settings) return status;
    return runWithLabelFonts("reprint", [&] {
        std::vector<batch::LabelRecord> labels;
        {
            const std::unique_ptr<batch::LabelJournal> journal = openOwnJournal("reprint");
            if (!journal->run(arguments->run)) {
                std::cerr << "tervona-cli reprint: no run " << arguments->run << '\n';
                return 1;
            }
            labels = chosenLabels(*journal, *arguments);
        }
        if (labels.empty()) {
            std::cerr << "tervona-cli reprint: run " << arguments->run << " has no such labels\n";
            return 1;
        }
        const std::int64_t run = arguments->run;
        auto source = [run, &labels] { return std::make_unique<batch::JournalSource>(run, labels); };
        return runCommandLineBatch(arguments->batch, std::move(*settings),
                                   {"reprint", source, batch::DuplicateGuard::Off, run});
    });
}

}  // namespace tervona::app
