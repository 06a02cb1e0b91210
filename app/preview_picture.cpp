/*
 * Works out the size a label is shown at in a preview area and produces that picture;
 * previewPicture scales only when previewSize changed the size.
 */
#include "app/preview_picture.h"

namespace tervona::app {

QSize previewSize(QSize picture, int areaHeight) {
    if (picture.height() <= areaHeight || picture.height() <= 0) return picture;
    // Widened so width times height cannot overflow int; a 300×200 label in a 100-pixel area gives
    // 300*100/200 = 150 wide.
    const long long width = static_cast<long long>(picture.width()) * areaHeight / picture.height();
    return {static_cast<int>(width), areaHeight};
}

QImage previewPicture(const QImage& label, int areaHeight) {
    const QSize shown = previewSize(label.size(), areaHeight);
    if (shown == label.size()) return label;
    return label.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace tervona::app
