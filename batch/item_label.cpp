#include "batch/item_label.h"

#include "batch/batch_error.h"
#include "batch/label_output.h"
#include "label/label_font.h"

namespace tervona::batch {

label::LabelGeometry batchPictureSize(label::LabelSettings& settings) {
    return label::GetSingleLableSize(settings, settings.cb_note ? label::measureNote(settings)
                                                                : label::TextExtent{});
}

const label::ComposedLabel& ItemLabelMaker::make(int k, const QString& content,
                                                 label::LabelSettings& settings,
                                                 const label::LabelGeometry& pictureSize, int noteGapPx,
                                                 const QString& picturePath, bool lastItem) {
    std::optional<label::ComposedLabel> composed =
        label::composeLabel(content, settings, pictureSize, noteGapPx, std::move(label_.image));
    if (!composed) throw BatchError(QStringLiteral("条码库无法创建符号。"));
    label_ = std::move(*composed);
    // A label without its symbol would scan as nothing: it is never written.
    if (label_.symbolEmpty)
        throw BatchError(QStringLiteral("所选条码类型不能编码这个内容（例如 Code 49 不能编码汉字）。"));
    if (check_) check_(k, content, label_, settings);
    output_.put({label_.image, k, picturePath, settings.cb_pic_type, lastItem});
    return label_;
}

}  // namespace tervona::batch
