/*
 * Puts a run together. It picks where labels go, builds the output stage with callbacks that
 * report to checks_, and tracks which items are out so that a later run can resume from them.
 * Members are set up in declaration order: destination_ and checks_ exist before outputFor()
 * builds callbacks that use them, and maker_ comes last because it binds to *output_.
 */
#include "batch/run_plan.h"

#include <algorithm>

namespace tervona::batch {

label::Destination runDestination(bool toPrinter, bool a4Sheet) {
    if (toPrinter) return label::Destination::Printer;
    return a4Sheet ? label::Destination::SheetPictures : label::Destination::LabelFiles;
}

bool RunPlan::reportApplies(label::Destination destination) {
    return destination == label::Destination::LabelFiles;
}

ReadBackFrom RunPlan::readBackFrom(label::Destination destination) {
    return destination == label::Destination::Printer ? ReadBackFrom::PrinterDots : ReadBackFrom::Picture;
}

// With a ready-made output, placesLabels_ is false, so notPlaced_ stays empty.
RunPlan::RunPlan(label::Destination destination, const CheckChoice& checks, std::unique_ptr<label::LabelOutput> output)
    : destination_(destination),
      placesLabels_(false),
      checks_(checks.verify, checks.report && reportApplies(destination), checks.minimum, readBackFrom(destination)),
      output_(std::move(output)),
      maker_(*output_, checkThenNote()) {}

RunPlan::RunPlan(label::Destination destination, const CheckChoice& checks, const SheetStage& sheets,
                 const LabelFileWriter::Written& listed)
    : destination_(destination),
      placesLabels_(destination != label::Destination::LabelFiles),
      checks_(checks.verify, checks.report && reportApplies(destination), checks.minimum, readBackFrom(destination)),
      output_(outputFor(sheets, listed)),
      maker_(*output_, checkThenNote()) {}

// The checks hear of every label out: each file written, each sheet placed.
std::unique_ptr<label::LabelOutput> RunPlan::outputFor(const SheetStage& sheets,
                                                      const LabelFileWriter::Written& listed) {
    // The file writer calls both callbacks on the run's thread. The checks hear of each file
    // before `listed` does.
    if (destination_ == label::Destination::LabelFiles)
        return std::make_unique<LabelFileWriter>(
            [this](int k, const QString& path, std::uint64_t inode) { checks_.naming(k, path, inode); },
            [this, listed](int k, const QString& path) {
                checks_.written(k, path);
                if (listed) listed(k, path);
            });
    // Each sheet or job that is placed drops its `labels` earliest items from notPlaced_, matching
    // the order in which checkThenNote queued them.
    return sheets(destination_, [this](int labels, const QString& file, const QString& printer, int job,
                                       const std::vector<verify::LabelVerdict>& read) {
        checks_.placed(labels, file, printer, job, read);
        for (int i = 0; i < labels && !notPlaced_.empty(); ++i) notPlaced_.pop_front();
    });
}

// Each label is checked before it is handed on; one going onto a sheet or to
// the printer is not out until its sheet or job is.
ItemLabelMaker::Check RunPlan::checkThenNote() {
    return [this](int k, const QString& content, const label::ComposedLabel& label,
                  const label::LabelSettings& settings) {
        checks_.check(k, content, label, settings);
        // A failed check throws first, so only items that passed are queued as waiting for
        // placement.
        if (placesLabels_) notPlaced_.push_back(k);
    };
}

std::unique_ptr<BatchSource> RunPlan::chooseSource() const { return source_ ? source_() : nullptr; }

std::optional<QString> RunPlan::resolveOutputFolder() {
    std::optional<QString> folder = folder_ ? folder_() : std::nullopt;
    // The report is opened only once a folder exists.
    if (folder) checks_.startReport(*folder);
    return folder;
}

int RunPlan::lastItemOut(int lastHandedOn) const {
    if (destination_ != label::Destination::LabelFiles)
        return notPlaced_.empty() ? lastHandedOn : std::min(lastHandedOn, notPlaced_.front() - 1);
    // With 10 handed on but only 8 written, the result is 8.
    return std::min(lastHandedOn, checks_.lastWritten());
}

}  // namespace tervona::batch
