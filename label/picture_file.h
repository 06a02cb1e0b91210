#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "label/free_name.h"
#include "label/label_settings.h"

namespace tervona::label {

// "JPG" or "PNG", the text of cb_pic_type's item.
QString pictureTypeText(PictureType type);

// Baseline JFIF, 3 components, quality 90.
std::vector<unsigned char> encodeJpeg(const QImage& image);

// Truecolour 8-bit PNG, not interlaced, chunks IHDR, tRNS (white), IDAT, IEND.
std::vector<unsigned char> encodePng(const QImage& image);

// Writes the picture as `base` + ".jpg" or ".png" by the free-name rule and
// returns the path written.
QString writeLabelPicture(const QImage& image, PictureType type, const QString& base,
                          const Clock& clock = systemClock());

}  // namespace tervona::label
