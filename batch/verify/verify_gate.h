#pragma once

#include <QString>

#include "batch/verify/label_verifier.h"

namespace tervona::verify {

// The check an output command runs on each composed label before it is
// written or printed: returns Passed or NotVerifiable (which the caller
// counts for its completion message) and throws label::LabelError of kind
// Check with the operator's message (verifyFailureMessage) when the label
// fails, so that the command stops before this label leaves the program. `itemNumber` counts
// from 1 in a batch and is 0 for a single command.
Verdict verifyBeforeOutput(int itemNumber, const QString& content, const label::ComposedLabel& label,
                           const label::LabelSettings& settings);

}  // namespace tervona::verify
