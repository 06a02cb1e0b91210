#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <tuple>

#include "cli/batch_sources.h"
#include "cli/command_line_run.h"
#include "cli/commands.h"
#include "cli/print_run_settings.h"
#include "cli/terminal_text.h"
#include "settings/label_settings_from_settings.h"
#include "label/label_error.h"
#include "batch/batch_run.h"
#include "batch/item_label.h"
#include "batch/journal/journal_location.h"
#include "batch/run_plan.h"
#include "label/label_geometry.h"
#include "label/operator_dialogs.h"
#include "print/batch_sheet_stage.h"
#include "print/pacer.h"
#include "print/cups/cups_printing_system.h"
#include "settings/data_folder.h"

namespace tervona::cli {
namespace {

// Errors and notices go to stderr; questions are declined.
class StderrDialogs : public label::OperatorDialogs {
public:
    explicit StderrDialogs(const char* command) : command_(command) {}
    Answer message(Icon, const QString& text, Buttons buttons) override {
        if (buttons == Buttons::Ok)
            std::cerr << "tervona-cli " << command_ << ": " << terminalText(text) << '\n';
        return Answer::No;
    }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    void openWithDesktop(const QString&) override {}

private:
    const char* command_;
};

// Progress as "k / n" on one line of a terminal, a few times a second at most.
class TerminalProgress {
public:
    TerminalProgress() : shown_(isatty(STDERR_FILENO) == 1) {}
    void update(int done, int count) {
        if (!shown_ || (done % kEvery != 0 && done != count)) return;
        std::cerr << '\r' << done << " / " << count << (done == count ? "\n" : "") << std::flush;
    }

private:
    static constexpr int kEvery = 50;
    bool shown_;
};

// The run of the main window with the command line in place of the window:
// the settings are fixed for the run, the memo and the note field are values.
class CommandLineBatch : public batch::BatchShell {
public:
    // Labels are made by the run plan's `maker`.
    CommandLineBatch(const BatchArguments& arguments, label::LabelSettings settings, batch::ItemLabelMaker& maker)
        : arguments_(arguments), label_(std::move(settings)), maker_(maker) {}

    int prepare() override {
        // The start command's first step: the gap between symbol and note.
        noteGapPx_ = label::prepareNoteGap(label_);
        pictureSize_ = batch::batchPictureSize(label_);
        return pictureSize_.pictureWidthPx;
    }
    std::optional<batch::ItemSelection> chooseItems(int count) override {
        if (!arguments_.items) return std::nullopt;
        QStringList notes;
        batch::ItemSelection chosen = arguments_.items->select(count, &notes);
        for (const QString& note : notes) std::cerr << "tervona-cli batch: " << terminalText(note) << '\n';
        return chosen;
    }
    void startProgress(int) override {}
    bool cancelRequested() override { return false; }
    void applyItem(const batch::BatchItem& item) override {
        content_ = item.content;
        if (item.ticksNote) label_.cb_note = true;
        if (item.noteAction.kind != batch::NoteAction::Kind::Keep) label_.edt_note = item.noteAction.text;
    }
    void makeLabel(int k, const QString& picturePath, bool lastItem) override {
        maker_.make(k, content_, label_, pictureSize_, noteGapPx_, picturePath, lastItem);
    }
    void advanceProgress(int done, int count) override { progress_.update(done, count); }

private:
    const BatchArguments& arguments_;
    label::LabelSettings label_;
    batch::ItemLabelMaker& maker_;
    TerminalProgress progress_;
    QString content_;
    label::LabelGeometry pictureSize_;
    int noteGapPx_ = 0;
};

// The folder --out-dir names, ending with a separator; throws when it is no folder.
QString outputFolder(const BatchArguments& arguments) {
    const QString folder = QString::fromStdString(*arguments.outDir);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        throw label::LabelError(QStringLiteral("输出文件夹“%1”是一个文件，不是文件夹：请给出一个文件夹。").arg(folder));
    if (!info.isDir()) throw label::LabelError(QStringLiteral("输出文件夹不存在：%1").arg(folder));
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

// Every job sent as `tervona-cli print` lists it, every sheet picture by its
// path; the labels on it are then out.
void listOutcome(const print::SheetOutcome& outcome, const batch::RunPlan::SheetPlaced& placed) {
    if (outcome.kind == print::SheetOutcome::Kind::SheetWritten) {
        placed(outcome.labels, outcome.path, {}, 0, {});
        std::cout << listingField(outcome.path) << std::endl;
        return;
    }
    placed(outcome.labels, {}, outcome.printer, outcome.systemJob, outcome.read);
    std::cout << "job " << outcome.job << " printer " << outcome.printer.toStdString() << " labels "
              << outcome.labels << std::endl;
}

// The journal in the data folder, or the reason there is none.
batch::OpenedJournal commandLineJournal() {
    try {
        return batch::openJournal(settings::dataFolder());
    } catch (const settings::DataFolderError& error) {
        return {nullptr, QString::fromUtf8(error.what())};
    }
}

// The sheet run of --print or of cb_a4=1; nothing for label files, or after
// a message when --start lies outside the sheet.
std::optional<print::SheetRun> sheetRunFor(const BatchArguments& arguments, const settings::Settings& values,
                                           const settings::BatchValues& batchValues, label::Destination destination,
                                           const print::PrintingSystem& printing, bool& badStart) {
    print::SheetRun run;
    run.layout = layoutFrom(values);
    run.destination = destination;
    run.verifyPrinted = destination == label::Destination::Printer && arguments.verify;
    run.minimumGrade = verify::minimumGradeAt(batchValues.cb_min_grade);
    if (!print::SheetOutput::needed(run)) return std::nullopt;
    std::optional<QString> printer;
    if (arguments.printer) printer = QString::fromStdString(*arguments.printer);
    run.printer = printerFrom(values, printer, printing,
                              storedPrinterLanguages(arguments.settings), arguments.language);
    run.pictureType = settings::labelSettingsFrom(values).cb_pic_type;
    std::tie(run.startRow, run.startColumn) = arguments.startCell.value_or(std::pair{1, 1});
    if (const std::optional<QString> outside = print::startCellOutsideSheet(run)) {
        std::cerr << "tervona-cli batch: " << terminalText(*outside) << "（--start）\n";
        badStart = true;
        return std::nullopt;
    }
    return run;
}

// An option the run cannot honour is refused before anything is made: false
// after the message. The start cell places labels on A4 sheets only.
bool optionsApply(const BatchArguments& arguments, const settings::Settings& values) {
    const bool a4Sheet = layoutFrom(values).a4Sheet;
    if (arguments.startCell && !a4Sheet) {
        std::cerr << "tervona-cli batch: --start 只用于A4纸整页排版，当前设置不是A4纸排版，开始位置无处可用；"
                     "请去掉 --start，或在设置里选A4纸排版。\n";
        return false;
    }
    if (arguments.report && !batch::RunPlan::reportApplies(batch::runDestination(arguments.print, a4Sheet))) {
        std::cerr << "tervona-cli batch: --report 列出生成的标签图片文件，A4纸排版和打印不生成这样的文件；"
                     "请去掉 --report。\n";
        return false;
    }
    return true;
}

// "items N" (labels made), and for a run that started later the first and
// last item made.
void listMade(const batch::BatchOutcome& outcome) {
    std::cout << "items " << outcome.made;
    if (outcome.first > 1) std::cout << " from " << outcome.first << " to " << outcome.last;
    std::cout << std::endl;
}

// The batch of the arguments, with the settings they give.
int makeBatch(const BatchArguments& arguments) {
    settings::Settings settings = batchSettings(arguments);
    const batch::DuplicateGuard guard = guardFrom(arguments, settings::batchValuesFrom(settings));
    return runCommandLineBatch(arguments, std::move(settings), {"batch", {}, guard, 0});
}

}  // namespace

batch::DuplicateGuard guardFrom(const BatchArguments& arguments, const settings::BatchValues& values) {
    if (arguments.refuseRepeats) return batch::DuplicateGuard::Refuse;
    if (arguments.skipMade || values.cb_norepeat) return batch::DuplicateGuard::SkipMade;
    return batch::DuplicateGuard::Off;
}

int runCommandLineBatch(const BatchArguments& arguments, settings::Settings settings, const CommandLineRun& run) {
    if (!optionsApply(arguments, settings)) return 2;
    print::CupsPrintingSystem printing;
    print::EventLoopPacer pacer;
    const label::Destination destination = batch::runDestination(arguments.print, layoutFrom(settings).a4Sheet);
    bool badStart = false;
    const settings::BatchValues batchValues = settings::batchValuesFrom(settings);
    const std::optional<print::SheetRun> sheets =
        sheetRunFor(arguments, settings, batchValues, destination, printing, badStart);
    if (badStart) return 2;
    const batch::OpenedJournal opened = commandLineJournal();
    batch::RunJournal journal(opened.journal.get(), opened.notice, run.guard, run.reprintOf);
    const batch::RunPlan::SheetStage sheetStage = [&](label::Destination, const batch::RunPlan::SheetPlaced& placed) {
        return std::make_unique<print::BatchSheetStage>(
            *sheets, print::SheetServices{&printing, &pacer},
            [placed](const print::SheetOutcome& outcome) { listOutcome(outcome, placed); });
    };
    // The list of files is true at any moment.
    batch::RunPlan plan(destination,
                        {arguments.verify, arguments.report, verify::minimumGradeAt(batchValues.cb_min_grade)},
                        sheetStage, [](int, const QString& path) { std::cout << listingField(path) << std::endl; });
    plan.setSource(run.source ? run.source : [&batchValues, &arguments] {
        return batch::chooseBatchSource(sourceChoiceFrom(batchValues, arguments));
    });
    plan.setFolder([&arguments] { return outputFolder(arguments); });
    plan.setGs1(batchValues.cb_gs1);
    CommandLineBatch shell(arguments, settings::labelSettingsFrom(settings), plan.maker());
    StderrDialogs dialogs(run.command);
    const batch::BatchOutcome outcome = batch::runBatch(plan, shell, dialogs, arguments.fromItem, &journal);
    if (outcome.end == batch::BatchOutcome::End::Failed) return 1;
    const QString note = plan.completionNote();
    if (!note.isEmpty()) std::cerr << "tervona-cli " << run.command << ": " << terminalText(note) << '\n';
    if (outcome.skipped > 0)
        std::cerr << "tervona-cli " << run.command << ": " << outcome.skipped << " items made before were skipped\n";
    if (outcome.chosen) std::cout << "chosen " << *outcome.chosen << " of " << outcome.count << '\n';
    listMade(outcome);
    return 0;
}

Command batchCommand() { return commandOf(batchOptions, makeBatch, Start::WithLabelFonts); }

}  // namespace tervona::cli
