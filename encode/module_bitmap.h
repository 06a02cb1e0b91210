#pragma once

#include <cstdint>
#include <vector>

namespace tervona::encode {

// One encoded symbol as a 24-bit picture: three bytes (red, green, blue) per
// pixel, rows from the top, no padding. Dark modules are (0, 0, 0), everything
// else is background. An encoding that produced nothing is 0 x 0.
class ModuleBitmap {
public:
    ModuleBitmap() = default;
    ModuleBitmap(int width, int height);  // all white

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // True when the pixel's three bytes are all 0.
    bool isDark(int x, int y) const;
    void setDark(int x, int y, bool dark);

    const std::uint8_t* row(int y) const { return pixels_.data() + rowOffset(y); }
    std::uint8_t* row(int y) { return pixels_.data() + rowOffset(y); }

private:
    std::size_t rowOffset(int y) const { return std::size_t(y) * std::size_t(width_) * 3; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace tervona::encode
