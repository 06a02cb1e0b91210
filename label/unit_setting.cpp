#include "label/unit_setting.h"

namespace tervona::label {

UnitSetting UnitSetting::fromChoice(int rgPixItem, int dpi) {
    UnitSetting unit;
    unit.unitIsPixels = rgPixItem == 0;
    unit.labelDpi = float(dpi);
    unit.pxPerMm = pxPerMmFor(unit.labelDpi);
    return unit;
}

float UnitSetting::pxPerMmFor(float dpi) {
    // Computed wide, then stored narrow: 72 dpi gives 2.8346457.
    return float(static_cast<long double>(dpi) / 2.54L / 10.0L);
}

}  // namespace tervona::label
