#pragma once

namespace tervona::app {

// Pixels per millimetre at a resolution in dots per inch. The quotient is
// taken in extended precision and then kept as a 32-bit float, because every
// later product in the label geometry uses exactly this stored value.
constexpr float pxPerMmAt(float labelDpi) {
    return static_cast<float>(static_cast<long double>(labelDpi) / 2.54L / 10.0L);
}

// The unit in which the label size fields are read: pixels, or millimetres
// at `labelDpi`. The program keeps one instance; the unit window changes it
// and every output command reads it.
struct UnitSetting {
    bool unitIsPixels = true;
    float labelDpi = 72.0f;
    float pxPerMm = pxPerMmAt(72.0f);

    static constexpr UnitSetting from(bool unitIsPixels, float labelDpi) {
        return UnitSetting{unitIsPixels, labelDpi, pxPerMmAt(labelDpi)};
    }

    bool operator==(const UnitSetting&) const = default;
};

}  // namespace tervona::app
