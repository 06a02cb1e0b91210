#pragma once

namespace tervona::encode {

// The eight data masks of ISO/IEC 18004 Table 10.
class TMaskUtil {
public:
    // True when the data module in column x, row y is inverted by the mask.
    static bool GetDataMaskBit(int maskPattern, int x, int y);
};

}  // namespace tervona::encode
