#pragma once

#include "label/print_layout.h"

namespace tervona::print {

// The print settings window derives it; label placement reads it.
using label::PrintLayout;

}  // namespace tervona::print
