#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace tervona::label {

// A logo covers a fifth of the symbol; these limits keep a damaged or
// hostile file from taking the memory. A 16384-pixel side is far above any
// symbol's fifth, 50 million pixels take 150 MB decoded.
inline constexpr int kMaxLogoSide = 16384;
inline constexpr qint64 kMaxLogoPixels = 50'000'000;
inline constexpr qint64 kMaxLogoFileBytes = 64 * 1024 * 1024;

// The logo file decoded with libjpeg as an RGB888 picture, or nothing when no
// file is at `path`. The file is read only as far as the decoder needs it.
// Throws LabelError when the file is not a decodable JPEG, when it is above
// kMaxLogoFileBytes, or when its header claims a picture above the limits.
std::optional<QImage> loadLogoPicture(const QString& path);

// Decodes JPEG bytes; throws LabelError naming `path` when they are not a
// JPEG or claim a picture above the limits.
QImage decodeJpeg(const QByteArray& bytes, const QString& path);

}  // namespace tervona::label
