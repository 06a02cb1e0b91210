#pragma once

#include <QImage>
#include <QSize>

namespace tervona::app {

// The size a label is shown at in a preview area `areaHeight` pixels high: its
// own size when it fits the height, otherwise reduced to exactly that height
// with the width in proportion (truncated).
QSize previewSize(QSize picture, int areaHeight);

// The label as the preview shows it (nearest-neighbour reduction, no smoothing).
QImage previewPicture(const QImage& label, int areaHeight);

}  // namespace tervona::app
