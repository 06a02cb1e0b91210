#pragma once

#include <QString>

class QWidget;

namespace tervona::app {

// What a settings control shows: "checked"/"unchecked", a track bar's
// position, "item N" of a radio group, "N:text" of a list, or the text of an
// edit or caption.
QString controlState(const QWidget* control);

}  // namespace tervona::app
