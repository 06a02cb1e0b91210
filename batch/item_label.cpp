#include "batch/item_label.h"

#include "label/label_error.h"
#include "batch/batch_run.h"
#include "label/label_font.h"
#include "label/label_output.h"
#include "label/system_error_text.h"

namespace tervona::batch {
namespace {

// The check of item k with copies of its content, label and settings, for a
// stage that runs it later on a thread of its own. A failure other than the
// check's own names the item, as it would had the label been checked here:
// when it surfaces, the run is making a later item.
label::LabelCheck deferredCheck(const ItemLabelMaker::Check& check, int k, const QString& content,
                         const label::ComposedLabel& composed, const label::LabelSettings& settings) {
    label::ComposedLabel withoutPicture = composed;
    withoutPicture.image = QImage();
    return [check, k, content, label = std::move(withoutPicture), settings](const QImage& picture) mutable {
        label.image = picture;
        try {
            check(k, content, label, settings);
        } catch (const label::LabelError& error) {
            if (error.kind() == label::LabelError::Kind::Check) throw;
            throw label::LabelError(labelNotMadeMessage(k, content, error.message()), label::LabelError::Kind::Check);
        } catch (const std::exception& error) {
            throw label::LabelError(labelNotMadeMessage(k, content, label::exceptionText(error)),
                                    label::LabelError::Kind::Check);
        }
    };
}

}  // namespace

label::LabelGeometry batchPictureSize(label::LabelSettings& settings) {
    return label::GetSingleLableSize(settings, settings.cb_note ? label::measureNote(settings)
                                                                : label::TextExtent{});
}

const label::ComposedLabel& ItemLabelMaker::make(int k, const QString& content,
                                                 const label::LabelSettings& settings,
                                                 const label::LabelGeometry& pictureSize, int noteGapPx,
                                                 const QString& picturePath, bool lastItem) {
    std::optional<label::ComposedLabel> composed =
        label::composeLabel(content, settings, pictureSize, noteGapPx, std::move(label_.image));
    if (!composed) throw label::LabelError(QStringLiteral("条码库无法创建符号。"));
    label_ = std::move(*composed);
    // A label without its symbol would scan as nothing: it is never written.
    if (label_.symbolEmpty)
        throw label::LabelError(QStringLiteral("所选条码类型不能编码这个内容（例如 Code 49 不能编码汉字）。"));
    label::LabelCheck later;
    if (check_ && output_.takesChecks()) later = deferredCheck(check_, k, content, label_, label_.settings);
    else if (check_) check_(k, content, label_, label_.settings);
    output_.put({label_.image, k, picturePath, settings.cb_pic_type, lastItem, std::move(later), &label_});
    return label_;
}

}  // namespace tervona::batch
