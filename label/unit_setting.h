#pragma once

namespace tervona::label {

// The size unit of the label fields and the resolution that turns millimetres
// into pixels. pxPerMm is kept as a 32-bit float and every product with it uses
// that stored value.
struct UnitSetting {
    bool unitIsPixels = true;
    float labelDpi = 72.0f;
    float pxPerMm = pxPerMmFor(72.0f);

    // rg_pix item 0 = pixels, 1 = millimetres; dpi = the value of edt_dpi.
    static UnitSetting fromChoice(int rgPixItem, int dpi);
    static float pxPerMmFor(float dpi);

    bool operator==(const UnitSetting&) const = default;
};

}  // namespace tervona::label
