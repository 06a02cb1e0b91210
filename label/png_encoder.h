#pragma once

#include <QImage>
#include <memory>
#include <span>
#include <vector>

struct isal_zstream;

namespace tervona::label {

// Writes pictures as truecolour 8-bit PNG files (chunks IHDR, tRNS naming
// white, IDAT, IEND; not interlaced). One encoder keeps its compressor, its
// row buffer and its output from one picture to the next, so a batch of
// thousands of labels does not set them up again for every label. An encoder
// serves one thread at a time.
class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The file's bytes; valid until the next call. Throws LabelError when the
    // picture cannot be encoded.
    std::span<const unsigned char> encode(const QImage& picture);

private:
    void compress(const QImage& image);
    void deflateRows(bool last);
    void appendChunk(const char type[4], std::span<const unsigned char> data);

    std::unique_ptr<isal_zstream> stream_;
    std::vector<unsigned char> levelBuffer_;  // the compressor's hash tables
    std::vector<unsigned char> rows_;         // filtered rows waiting for the compressor
    std::vector<unsigned char> compressed_;   // the zlib stream of the pixel rows
    std::vector<unsigned char> file_;
};

}  // namespace tervona::label
