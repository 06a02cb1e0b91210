#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace tervona::label {

// The logo file decoded with libjpeg as an RGB888 picture, or nothing when no
// file is at `path`. Throws LabelError when the file is not a decodable JPEG.
std::optional<QImage> loadLogoPicture(const QString& path);

// Decodes JPEG bytes; throws LabelError naming `path` when they are not a JPEG.
QImage decodeJpeg(const QByteArray& bytes, const QString& path);

}  // namespace tervona::label
