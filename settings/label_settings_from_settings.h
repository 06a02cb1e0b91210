#pragma once

#include "settings/settings.h"
#include "label/label_settings.h"

namespace tervona::settings {

// The label's values from the settings in their stored forms (list positions,
// texts, "1"/"0"); the unit setting as the unit window's choice makes it.
// Positions and the resolution are range-checked here (label_number_settings.h):
// the palette is held to 0..255 as its track bars are, anything else outside
// its limits (a list position of -1 or 12, say) throws label::LabelError.
label::LabelSettings labelSettingsFrom(const Settings& settings);

// Writes the number fields that the label commands refill or correct
// (sizes, margins, gap) back into the settings.
void storeLabelFields(const label::LabelSettings& label, Settings& settings);

}  // namespace tervona::settings
