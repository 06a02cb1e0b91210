#pragma once

#include <functional>
#include <optional>

#include "label/label_output.h"
#include "print/sheet_output.h"

namespace tervona::print {

// A batch run's labels on label printer rows, A4 sheets sent to the printer,
// or A4 sheet pictures. The sheet is made in prepare(), once the run knows
// its label width: a run that cannot place its labels (no printer, a label
// 0 mm wide, margins that leave no room) is refused there, before the output
// folder is asked for. Jobs go out as their row or sheet fills (verified
// ones once read back, while the run makes the next), on the run's thread,
// so "取消" stops before the next label of an unfinished row.
class BatchSheetStage : public label::LabelOutput {
public:
    // Told of every print job sent and every sheet picture written.
    using Outcome = std::function<void(const SheetOutcome&)>;

    BatchSheetStage(SheetRun run, SheetServices services, Outcome outcome = {});

    // Throws NoPrinter or label::LabelError as SheetOutput does.
    void prepare(int pictureWidthPx) override;
    // Throws label::LabelError of kind Output when the printer refuses a job
    // or a sheet picture cannot be written.
    void put(const label::OutputLabel& label) override;
    // A run that stops early still sends the full row or sheet being read
    // back; throws as put() does.
    void finish() override;
    void abandon() override;

private:
    SheetRun run_;
    SheetServices services_;  // telling each job sent and sheet written
    std::optional<SheetOutput> output_;
};

}  // namespace tervona::print
