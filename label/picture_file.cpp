/*
 * Names the picture type for its combo box and writes a label picture, choosing the encoder and
 * the file extension together from one PictureType.
 */
#include "label/picture_file.h"

namespace tervona::label {

QString pictureTypeText(PictureType type) {
    return type == PictureType::Jpg ? QStringLiteral("JPG") : QStringLiteral("PNG");
}

QString writeLabelPicture(const QImage& image, PictureType type, const QString& base,
                          const Clock& clock) {
    if (type == PictureType::Jpg) return writeNewFile(base + ".jpg", encodeJpeg(image), clock);
    return writeNewFile(base + ".png", encodePng(image), clock);
}

}  // namespace tervona::label
