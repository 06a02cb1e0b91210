#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "batch/batch_source.h"
#include "batch/item_label.h"
#include "batch/label_file_writer.h"
#include "batch/run_checks.h"
#include "batch/verify/print_grade.h"
#include "batch/verify/read_back.h"
#include "label/destination.h"
#include "label/label_output.h"

namespace tervona::batch {

// The checks a run makes beside its labels, as the operator asked for them.
struct CheckChoice {
    bool verify = false;  // every label read back before it goes out
    bool report = false;  // the label files listed in a run report
    verify::Grade minimum = verify::Grade::D;  // "最低等级" of a verified label
};

// Where a run's labels go: the printer when asked, else A4 sheet pictures
// when the print layout places labels on A4 sheets, else label files.
label::Destination runDestination(bool toPrinter, bool a4Sheet);

// A run put together in one place for the window and the command line: where
// its labels go and the output stage that takes them (the file writer, or the
// sheet and printer stage), the checks wired to both, the source and the
// output folder. The shells keep only what they show: progress, cancel,
// dialogs and an item applied to their controls. A new source or destination
// is added here once.
class RunPlan {
public:
    // Told of each sheet picture written and each print job accepted, with
    // the number of labels on it, the picture, the printer and the job's id;
    // a print job's labels come with how each read back from the printer's dots.
    using SheetPlaced = std::function<void(int labels, const QString& file, const QString& printer, int job,
                                           const std::vector<verify::LabelVerdict>& read)>;
    // Makes the stage that places labels on sheets or sends them to the
    // printer (print's BatchSheetStage), for runs to SheetPictures or Printer.
    using SheetStage = std::function<std::unique_ptr<label::LabelOutput>(label::Destination, SheetPlaced)>;
    // The run's source, or null when none is chosen.
    using SourceFactory = std::function<std::unique_ptr<BatchSource>()>;
    // The output folder ending with a separator, or nothing: the run ends
    // (any message has been shown).
    using FolderChoice = std::function<std::optional<QString>()>;

    // Label files go to the file writer (`listed` is told of each file after
    // the checks are), sheets and printing to the stage `sheets` makes.
    RunPlan(label::Destination destination, const CheckChoice& checks, const SheetStage& sheets,
            const LabelFileWriter::Written& listed = {});
    // A run whose labels go to `output` (tests, benchmarks).
    RunPlan(label::Destination destination, const CheckChoice& checks, std::unique_ptr<label::LabelOutput> output);
    RunPlan(const RunPlan&) = delete;
    RunPlan& operator=(const RunPlan&) = delete;

    // The run report lists the label files beside them: runs to sheets or to
    // the printer write none, so a report is allowed only with label files.
    static bool reportApplies(label::Destination destination);
    // A printed label is read back from the printer's dots, where the print
    // stage reads and grades it; any other from the picture made.
    static ReadBackFrom readBackFrom(label::Destination destination);

    label::Destination destination() const { return destination_; }
    bool writesFiles() const { return label::writesFiles(destination_); }
    // The items are GS1 element strings, all checked before the first label.
    void setGs1(bool gs1) { gs1_ = gs1; }
    bool gs1() const { return gs1_; }

    // Where the items come from: the source rule of the settings, a reprint's
    // labels, or any other source.
    void setSource(SourceFactory source) { source_ = std::move(source); }
    std::unique_ptr<BatchSource> chooseSource() const;
    // How the output folder is found, for runs that write files.
    void setFolder(FolderChoice folder) { folder_ = std::move(folder); }
    // The output folder, with the run report opened in it when one was asked
    // for; nothing ends the run.
    std::optional<QString> resolveOutputFolder();

    label::LabelOutput& output() { return *output_; }
    RunChecks& checks() { return checks_; }
    // Composes each label, checks it and hands it to the output.
    ItemLabelMaker& maker() { return maker_; }
    // The lines the completion message adds (grades, labels not verified).
    QString completionNote() const { return checks_.completionNote(); }
    // The last item of those handed on up to `lastHandedOn` whose labels are
    // out: label files count as written, not as handed on, so that a file the
    // writer could not write is made again; labels on sheets and printer rows
    // count once their sheet or job is out, so that a row that never went out
    // (cancelled, or kept back by a failure) is made again.
    int lastItemOut(int lastHandedOn) const;

private:
    std::unique_ptr<label::LabelOutput> outputFor(const SheetStage& sheets, const LabelFileWriter::Written& listed);
    ItemLabelMaker::Check checkThenNote();

    label::Destination destination_;
    const bool placesLabels_;  // the plan's own stage places labels on sheets or printer rows
    RunChecks checks_;
    std::unique_ptr<label::LabelOutput> output_;
    ItemLabelMaker maker_;
    SourceFactory source_;
    FolderChoice folder_;
    bool gs1_ = false;
    std::deque<int> notPlaced_;  // the items of labels handed on to that stage, not yet out
};

}  // namespace tervona::batch
