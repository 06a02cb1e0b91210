#include "print/batch_sheet_stage.h"

#include "batch/output_error.h"

namespace tervona::print {

BatchSheetStage::BatchSheetStage(SheetRun run, SheetServices services, Outcome outcome)
    : run_(std::move(run)), services_(std::move(services)), outcome_(std::move(outcome)) {}

void BatchSheetStage::prepare(int pictureWidthPx) {
    output_.reset();
    output_.emplace(run_, pictureWidthPx, services_);
}

void BatchSheetStage::put(const batch::OutputLabel& label) {
    if (!output_) throw batch::OutputError(QStringLiteral("打印尺寸尚未确定，批量已停止。"));
    if (label.composed == nullptr)
        throw batch::OutputError(QStringLiteral("第 %1 个标签缺少组成部分，无法打印，批量已停止。")
                                     .arg(label.itemNumber));
    std::optional<SheetOutcome> done;
    try {
        done = output_->add(*label.composed, label.picturePath, label.lastItem, label.itemNumber);
    } catch (const label::LabelError& error) {
        throw batch::OutputError(error.message());
    }
    if (done && outcome_) outcome_(*done);
}

}  // namespace tervona::print
