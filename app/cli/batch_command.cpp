/*
 * Runs the batch command without a window. runBatchCommand parses the arguments and settings.
 * runBatch then refuses print and A4 runs and hands a CommandLineBatch shell with StderrDialogs to
 * batch::runBatch. The shell answers the run's questions from fixed values: the folder from
 * outDir, the source from the settings and arguments, and no cancelling. Each written label passes
 * through RunChecks and its path goes to stdout, followed by the item count, while notices and
 * progress go to stderr.
 */
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "app/cli/batch_sources.h"
#include "app/cli/commands.h"
#include "settings/label_settings_from_settings.h"
#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/item_label.h"
#include "batch/label_file_writer.h"
#include "batch/verify/run_checks.h"
#include "label/label_geometry.h"
#include "label/operator_dialogs.h"

namespace tervona::app {
namespace {

// Errors and notices go to stderr; questions are declined.
class StderrDialogs : public label::OperatorDialogs {
public:
    Answer message(Icon, const QString& text, Buttons buttons) override {
        // Only plain Ok messages are printed, with CR line breaks turned into newlines. Every
        // question is answered No, so the command never waits for input.
        if (buttons == Buttons::Ok)
            std::cerr << "tervona-cli batch: " << QString(text).replace('\r', '\n').toStdString() << '\n';
        return Answer::No;
    }
    // Each file and folder chooser gives nothing, as there is no one to ask.
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    void openWithDesktop(const QString&) override {}
};

// Progress as "k / n" on one line of a terminal, a few times a second at most.
class TerminalProgress {
public:
    TerminalProgress() : shown_(isatty(STDERR_FILENO) == 1) {}
    void update(int done, int count) {
        // Shown only on a terminal, at every 50th item and at the last: a run of 120 shows 50, 100
        // and 120. Each '\r' rewrites the same line, and the final count ends it.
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
    CommandLineBatch(const BatchArguments& arguments, settings::Settings settings)
        : arguments_(arguments),
          settings_(std::move(settings)),
          label_(settings::labelSettingsFrom(settings_)),
          checks_(arguments.verify, arguments.report),
          writer_([this](int k, const QString& path) {
              checks_.written(k, path);
              std::cout << path.toStdString() << '\n';
          }),
          maker_(writer_, [this](int k, const QString& content, const label::ComposedLabel& label,
                                 const label::LabelSettings& settings) {
              checks_.check(k, content, label, settings);
          }) {}

    void prepare() override {
        // The start command's first step: the gap between symbol and note.
        noteGapPx_ = label::prepareNoteGap(label_);
        pictureSize_ = batch::batchPictureSize(label_);
    }
    std::optional<QString> resolveOutputFolder() override {
        const QString folder = QString::fromStdString(*arguments_.outDir);
        // A missing folder fails the run with BatchError; an existing one also starts the check
        // report there.
        if (!QFileInfo(folder).isDir())
            throw batch::BatchError(QStringLiteral("输出文件夹不存在：%1").arg(folder));
        const QString resolved = QDir(folder).absolutePath() + QLatin1Char('/');
        checks_.startReport(resolved);
        return resolved;
    }
    std::unique_ptr<batch::BatchSource> chooseSource() override {
        return batch::chooseBatchSource(sourceChoiceFrom(settings_, arguments_));
    }
    void startProgress(int) override {}
    bool cancelRequested() override { return false; }
    void applyItem(const batch::BatchItem& item) override {
        content_ = item.content;
        // label_ is not restored between items, so a ticked note or replaced note text carries
        // into later items.
        if (item.ticksNote) label_.cb_note = true;
        if (item.noteAction.kind != batch::NoteAction::Kind::Keep) label_.edt_note = item.noteAction.text;
    }
    void makeLabel(int k, const QString& picturePath, bool lastItem) override {
        // content_ is what applyItem stored, so applyItem must run before makeLabel for each item.
        maker_.make(k, content_, label_, pictureSize_, noteGapPx_, picturePath, lastItem);
    }
    void advanceProgress(int done, int count) override { progress_.update(done, count); }
    batch::LabelOutput& output() override { return writer_; }
    QString completionNote() const override { return checks_.completionNote(); }

private:
    const BatchArguments& arguments_;
    settings::Settings settings_;
    label::LabelSettings label_;
    batch::RunChecks checks_;
    batch::LabelFileWriter writer_;
    batch::ItemLabelMaker maker_;
    TerminalProgress progress_;
    QString content_;
    label::LabelGeometry pictureSize_;
    int noteGapPx_ = 0;
};

int runBatch(const BatchArguments& arguments, settings::Settings settings) {
    // Print and A4 runs stop with status 1 before any shell is built.
    if (arguments.print) {
        std::cerr << "tervona-cli batch: --print is not available yet in this build\n";
        return 1;
    }
    if (settings.flag("cb_a4")) {
        std::cerr << "tervona-cli batch: A4 sheet pictures (cb_a4=1) are not available yet in this build\n";
        return 1;
    }
    CommandLineBatch shell(arguments, std::move(settings));
    StderrDialogs dialogs;
    const batch::BatchOutcome outcome = batch::runBatch(shell, true, dialogs, arguments.fromItem);
    // Any end other than Failed exits 0 after printing the count.
    if (outcome.end == batch::BatchOutcome::End::Failed) return 1;
    const QString note = shell.completionNote();
    if (!note.isEmpty()) std::cerr << "tervona-cli batch: " << note.toStdString() << '\n';
    std::cout << "items " << outcome.made << '\n';
    return 0;
}

}  // namespace

int runBatchCommand(const std::vector<std::string>& args) {
    const std::optional<BatchArguments> arguments = parseBatchArguments("batch", args, true);
    // Status 2 for unusable arguments; when no settings can be made, settingsOrStatus's status is
    // returned instead.
    if (!arguments) return 2;
    std::optional<settings::Settings> settings;
    const int status = settingsOrStatus(*arguments, "batch", settings);
    if (!settings) return status;
    // The settings are moved into runBatch, so they are used only inside the label-font wrapper.
    return runWithLabelFonts("batch", [&] { return runBatch(*arguments, std::move(*settings)); });
}

}  // namespace tervona::app
