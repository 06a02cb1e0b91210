#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace tervona::print {

// A picture in printer dots, one bit per dot, black or white: what a label
// printer's own language carries. Rows are whole bytes, the first dot in the
// highest bit; a set bit is a black dot, the bits past the width are white.
class DotPicture {
public:
    DotPicture() = default;
    DotPicture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return bytesPerRow_; }
    const std::uint8_t* row(int y) const { return bits_.data() + std::size_t(y) * bytesPerRow_; }
    std::uint8_t* row(int y) { return bits_.data() + std::size_t(y) * bytesPerRow_; }
    bool black(int x, int y) const { return (row(y)[x / 8] >> (7 - x % 8)) & 1; }
    void setBlack(int x, int y) { row(y)[x / 8] |= std::uint8_t(0x80 >> (x % 8)); }

    bool operator==(const DotPicture&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    int bytesPerRow_ = 0;
    std::vector<std::uint8_t> bits_;
};

// A picture of one pixel per printer dot packed into bits: black where the
// pixel is darker than half brightness.
DotPicture packedDots(const QImage& picture);

}  // namespace tervona::print
