#pragma once

#include "settings/settings.h"
#include "label/label_settings.h"

namespace tervona::settings {

// The label's values from the settings in their stored forms (list positions,
// texts, "1"/"0"); the unit setting as the unit window's choice makes it.
label::LabelSettings labelSettingsFrom(const Settings& settings);

// Writes the number fields that the label commands refill or correct
// (sizes, margins, gap) back into the settings.
void storeLabelFields(const label::LabelSettings& label, Settings& settings);

}  // namespace tervona::settings
