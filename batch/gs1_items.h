#pragma once

#include "batch/batch_source.h"
#include "batch/item_selection.h"

namespace tervona::batch {

// Checks the element string of every chosen item from `first` on before a
// run of GS1 labels makes its first: each must be valid, and no two may
// carry the same GTIN and serial ((01) with (21)), whatever their other AIs.
// Throws LabelError naming the item, the AI and the rule.
void checkGs1Items(BatchSource& source, const ItemSelection& chosen, int first);

}  // namespace tervona::batch
