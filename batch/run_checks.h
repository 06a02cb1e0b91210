#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "batch/journal/label_recorder.h"
#include "batch/verify/print_grade.h"
#include "batch/verify/read_back.h"
#include "batch/verify/run_report.h"
#include "label/label_composer.h"

namespace tervona::batch {

// Where a run's labels are read back: from the pictures made, or, for a run
// that prints, from the printer's dots, which the print stage reads and
// grades and tells with each job (placed()). A printed label is read once.
enum class ReadBackFrom { Picture, PrinterDots };

// What a run does beside making its labels: reads each label back before it
// goes out (when `verify`), and lists the items written in a run report
// (when `report`, for runs that write pictures). check() runs before a label
// is handed on or, for label files, on a writer's thread; written() on the
// run's thread after its file is written, in item order. A recorder (the
// journal) is told of every label that is out.
class RunChecks {
public:
    // `minimum`: a verified label graded below it stops the run as a failed
    // read does ("最低等级").
    RunChecks(bool verify, bool report, verify::Grade minimum = verify::Grade::D,
              ReadBackFrom from = ReadBackFrom::Picture)
        : verify_(verify), report_(report), minimum_(minimum), from_(from) {}

    // Before the run; `recorder` outlives it.
    void setRecorder(LabelRecorder* recorder) { recorder_ = recorder; }

    // Opens the report in the run's output folder (when asked for one).
    // Throws label::LabelError when it cannot be created.
    void startReport(const QString& folder);

    // Verifies item k's label and grades the print quality of one that reads
    // back; throws label::LabelError of kind Check with the operator's
    // message when it does not read back as its content or is graded below
    // the minimum. A label read from the printer's dots is only noted here.
    void check(int k, const QString& content, const label::ComposedLabel& label,
               const label::LabelSettings& settings);

    // Item k's file is complete and about to get its final name `path`.
    void naming(int k, const QString& path, std::uint64_t inode);
    // Item k's file is written: its report row follows.
    void written(int k, const QString& path);
    // The next `labels` labels handed on are out together: on a sheet picture
    // (`file`), or in print job `job` that `printer` accepted, where `read`
    // tells how each read back from the printer's dots, in the same order.
    void placed(int labels, const QString& file, const QString& printer, int job,
                const std::vector<verify::LabelVerdict>& read = {});

    // The lines the completion message adds: labels per grade, and labels no
    // reader here decodes.
    QString completionNote() const;
    // The highest item number whose file was written (0 before the first).
    int lastWritten() const;

private:
    struct Pending {
        QString content;
        QString note;
        verify::Verdict verdict = verify::Verdict::NotVerifiable;
        QString grade;
    };

    LabelRecord recordOf(int k, const Pending& row) const;
    // Counts a label read back for the completion message; under mutex_.
    void count(const verify::LabelVerdict& verdict);

    bool verify_;
    bool report_;
    verify::Grade minimum_;
    ReadBackFrom from_;
    LabelRecorder* recorder_ = nullptr;
    mutable std::mutex mutex_;
    std::optional<verify::RunReport> file_;
    std::multimap<int, Pending> pending_;  // checked, not yet written; copies of an item in order
    int notVerified_ = 0;
    std::array<int, 5> graded_{};  // labels per grade, F to A
    int lastWritten_ = 0;
};

}  // namespace tervona::batch
