#pragma once

#include <QFont>
#include <QString>

#include "label/label_geometry.h"
#include "label/label_settings.h"

namespace tervona::label {

// The label's font: name cb_name, size cb_size points taken at 96 pixels per
// inch (whatever the resolution of the picture), no style. Throws LabelError
// for a size that is not a whole number from 1 to 500.
QFont labelFont(const LabelSettings& settings);

// The extent of `text` as one line in `font`.
TextExtent textExtent(const QFont& font, const QString& text);

// The extent of the trimmed note text.
TextExtent measureNote(const LabelSettings& settings);

}  // namespace tervona::label
