#pragma once

#include "batch/source_rule.h"

namespace tervona::app {

// The workbook opener the window uses: the hourglass shows from the moment
// the workbook is read until the run lets the source go, so the operator
// sees why a large sheet keeps the window still.
batch::WorkbookOpener withWaitCursor(batch::WorkbookOpener open);

}  // namespace tervona::app
