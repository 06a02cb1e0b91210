#pragma once

#include <QImage>
#include <memory>
#include <span>
#include <vector>

struct z_stream_s;

namespace tervona::label {

// Writes pictures as truecolour 8-bit PNG files (chunks IHDR, tRNS naming
// white, IDAT, IEND; not interlaced). One encoder keeps its compressor state,
// its row buffer and its output buffer from one picture to the next, so a
// batch of thousands of labels allocates them once.
class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The file's bytes; valid until the next call. Throws LabelError when
    // the compressor fails.
    std::span<const unsigned char> encode(const QImage& picture);

private:
    void filterRows(const QImage& image);
    void compress();
    void appendChunk(const char type[4], const unsigned char* data, std::size_t length);

    struct StreamDeleter {
        void operator()(z_stream_s* stream) const;
    };
    std::unique_ptr<z_stream_s, StreamDeleter> stream_;
    std::vector<unsigned char> filtered_;    // the filter byte and the row, for every row
    std::vector<unsigned char> compressed_;  // the deflate stream
    std::vector<unsigned char> file_;
};

}  // namespace tervona::label
