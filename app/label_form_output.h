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

}  // namespace tervona::app
