#pragma once

#include <cstdint>
#include <vector>

namespace tervona::encode {

// A grid of byte cells, row after row: 0 light, 1 dark, 255 not yet assigned.
class TByteMatrix {
public:
    static constexpr std::uint8_t kEmpty = 255;

    // All cells 0.
    TByteMatrix(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The cell in column x, row y; an empty cell reads as -1.
    int Get(int x, int y) const {
        const std::uint8_t cell = FBytes[Index(x, y)];
        return cell == kEmpty ? -1 : cell;
    }
    void SetBoolean(int x, int y, bool value) { FBytes[Index(x, y)] = value ? 1 : 0; }
    void SetInteger(int x, int y, int value) { FBytes[Index(x, y)] = static_cast<std::uint8_t>(value); }
    void Clear(std::uint8_t value);

    // The cells, row-major (row y starts at y * Width()).
    const std::vector<std::uint8_t>& GetArray() const { return FBytes; }
    std::vector<std::uint8_t>& GetArray() { return FBytes; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * FWidth + x; }

    int FWidth;
    int FHeight;
    std::vector<std::uint8_t> FBytes;
};

}  // namespace tervona::encode
