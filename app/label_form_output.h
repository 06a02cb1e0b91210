#pragma once

#include "label/label_composer.h"

namespace tervona::app {

class MainForm;

// Writes the number fields that composing refills or corrects (sizes,
// margins, gap) back into the window's fields.
void writeBackLabelFields(MainForm& form, const label::LabelSettings& settings);

// Shows a composed label in the preview area; after empty content the memo
// shows the placeholder text.
void showComposedLabel(MainForm& form, const label::ComposedLabel& label);

// The two halves of showComposedLabel: a batch puts the placeholder for every
// label but repaints the preview only a few times a second.
void markEmptyContent(MainForm& form, const label::ComposedLabel& label);
void showPreview(MainForm& form, const QImage& picture);

}  // namespace tervona::app
