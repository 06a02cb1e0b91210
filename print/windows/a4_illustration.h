#pragma once

#include <QPixmap>
#include <QSize>

namespace tervona::print {

// The fixed picture shown beside the A4 settings: a portrait sheet with its
// margins and a grid of labels. Drawn rather than shipped, so it cannot go missing.
QPixmap drawA4Illustration(QSize box);

}  // namespace tervona::print
