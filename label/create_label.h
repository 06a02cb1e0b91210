#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "label/free_name.h"
#include "label/label_composer.h"
#include "label/destination.h"

namespace tervona::label {

class OperatorDialogs;

struct Create1Result {
    std::optional<ComposedLabel> label;  // nothing when cancelled or no symbol record
    std::optional<QString> writtenPath;  // the label file, when one was written
};

// Shows a composed label (the preview) before any file of it is written.
using ShowLabel = std::function<void(const ComposedLabel&)>;

// Shows the fields a command refilled or corrected (sizes, margins, gap)
// where the operator sees them, before the save dialog asks for a name.
using ShowFields = std::function<void(const LabelSettings&)>;

// One label of an output command: symbol box and margins (refilled even when
// the dialog is then cancelled), paths (the save dialog for a single save
// with an empty picPath, after `showFields`; cancel ends here), composition,
// `show`, and the
// label file stage when the labels go to label files; a label that goes
// nowhere (the preview) or elsewhere (the printer) is only composed and shown.
// picPath is the output path without extension (batch items) or empty
// (single commands). The caller has run prepareNoteGap (giving `noteGapPx`)
// and GetSingleLableSize before its first label.
Create1Result Create1(const QString& content, LabelSettings& settings,
                      std::optional<Destination> destination, int noteGapPx,
                      const LabelGeometry& pictureSize, const QString& picPath,
                      OperatorDialogs* dialogs, const Clock& clock = systemClock(),
                      const ShowLabel& show = {}, const ShowFields& showFields = {});

}  // namespace tervona::label
