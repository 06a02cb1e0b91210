#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tervona::encode::testing {

// Draws a square module grid (dark(row, column) for size x size modules) with
// a light quiet zone into a grey picture, `scale` pixels per module, and
// returns the bytes of every QR Code zbar finds in it, undecoded (binary).
// The bytes of every QR Code zbar finds in a grey picture (one byte a pixel,
// rows without padding), undecoded (binary).
std::vector<std::string> DecodeQrPixels(const unsigned char* grey, int width, int height);

std::vector<std::string> DecodeQrModules(int size, const std::function<bool(int row, int column)>& dark,
                                         int quietZone = 4, int scale = 3);

}  // namespace tervona::encode::testing
