/*
 * Feeds a batch run's labels to a SheetOutput that is built only in prepare(), once the picture
 * width is known. put() and finish() forward to that output, and a LabelError they raise is
 * rethrown with kind Output so the run stops. abandon() just drops the output. The outcome
 * callback is placed in the services' sent member before the output is built with those services.
 */
#include "print/batch_sheet_stage.h"

#include "label/label_error.h"

namespace tervona::print {
namespace {

// Whatever stopped a label or a job, the stage has stopped with it: the run
// sends nothing after it.
void orStop(const std::function<void()>& step) {
    try {
        step();
    } catch (const label::LabelError& error) {
        // Only the kind changes and the message is kept; exceptions other than LabelError pass
        // through untouched.
        throw label::LabelError(error.message(), label::LabelError::Kind::Output);
    }
}

}  // namespace

BatchSheetStage::BatchSheetStage(SheetRun run, SheetServices services, Outcome outcome)
    : run_(std::move(run)), services_(std::move(services)) {
    services_.sent = std::move(outcome);
}

void BatchSheetStage::prepare(int pictureWidthPx) {
    // The old output is destroyed before the new one is built, so a repeated prepare never holds
    // two at once.
    output_.reset();
    output_.emplace(run_, pictureWidthPx, services_);
}

void BatchSheetStage::put(const label::OutputLabel& label) {
    using Kind = label::LabelError::Kind;
    // Calling put before prepare, or after abandon, finds no output to add to.
    if (!output_) throw label::LabelError(QStringLiteral("打印尺寸尚未确定，批量已停止。"), Kind::Output);
    if (label.composed == nullptr)
        throw label::LabelError(
            QStringLiteral("第 %1 个标签缺少组成部分，无法打印，批量已停止。").arg(label.itemNumber), Kind::Output);
    orStop([&] { output_->add(*label.composed, label.picturePath, label.lastItem, label.itemNumber); });
}

void BatchSheetStage::finish() {
    // With no output, whether never prepared or abandoned, finish does nothing and throws nothing.
    if (output_) orStop([this] { output_->finish(); });
}

void BatchSheetStage::abandon() { output_.reset(); }

}  // namespace tervona::print
