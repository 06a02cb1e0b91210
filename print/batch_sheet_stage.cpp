#include "print/batch_sheet_stage.h"

#include "label/label_error.h"

namespace tervona::print {

BatchSheetStage::BatchSheetStage(SheetRun run, SheetServices services, Outcome outcome)
    : run_(std::move(run)), services_(std::move(services)), outcome_(std::move(outcome)) {}

void BatchSheetStage::prepare(int pictureWidthPx) {
    output_.reset();
    output_.emplace(run_, pictureWidthPx, services_);
}

void BatchSheetStage::put(const label::OutputLabel& label) {
    using Kind = label::LabelError::Kind;
    if (!output_) throw label::LabelError(QStringLiteral("打印尺寸尚未确定，批量已停止。"), Kind::Output);
    if (label.composed == nullptr)
        throw label::LabelError(
            QStringLiteral("第 %1 个标签缺少组成部分，无法打印，批量已停止。").arg(label.itemNumber), Kind::Output);
    std::optional<SheetOutcome> done;
    try {
        done = output_->add(*label.composed, label.picturePath, label.lastItem, label.itemNumber);
    } catch (const label::LabelError& error) {
        // Whatever stopped this label, the stage has stopped with it: the run
        // sends nothing after it.
        throw label::LabelError(error.message(), Kind::Output);
    }
    if (done && outcome_) outcome_(*done);
}

}  // namespace tervona::print
