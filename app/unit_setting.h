#pragma once

#include "label/unit_setting.h"

namespace tervona::app {

// The program's size unit is the label's own unit value; the program keeps
// one instance, which the unit window changes and every output command reads.
using UnitSetting = label::UnitSetting;

}  // namespace tervona::app
