#pragma once

#include <QImage>
#include <span>
#include <vector>

namespace tervona::label {

// Writes pictures as truecolour 8-bit PNG files through libpng (chunks IHDR,
// tRNS naming white, IDAT, IEND; not interlaced). One encoder keeps its row
// list and its output buffer from one picture to the next, so a batch of
// thousands of labels does not grow them again for every label.
class PngEncoder {
public:
    PngEncoder() = default;
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The file's bytes; valid until the next call. Throws LabelError when
    // libpng fails.
    std::span<const unsigned char> encode(const QImage& picture);

    // libpng's output callback: appends to the file's bytes.
    void append(const unsigned char* data, std::size_t length);

private:
    std::vector<const unsigned char*> rows_;
    std::vector<unsigned char> file_;
};

}  // namespace tervona::label
