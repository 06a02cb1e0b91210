#include "label/png_encoder.h"

#include <zlib.h>

#include <cstring>

#include "label/label_error.h"
#include "label/picture_file.h"

namespace tervona::label {
namespace {

// Chosen by measurement on default labels (the label/png benchmark): labels
// repeat each row of a module row many times, so the Up filter turns most rows
// into zeros and run-length deflate packs them smaller than level 7 with the
// Sub filter does (3.8 KB against 4.1 KB per label) at well over twice the
// speed. Memory level 5 keeps zlib's state small (level 8 costs a third more
// time per picture); a window below 32 KB slows it down by sliding more often.
constexpr int kPngCompressionLevel = 1;
constexpr int kPngStrategy = Z_RLE;
constexpr int kPngMemoryLevel = 5;
constexpr unsigned char kFilterUp = 2;
// Readers take any IDAT split; this keeps each chunk within 16-bit lengths.
constexpr std::size_t kMaxIdatLength = 65535;

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void putBigEndian(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

}  // namespace

void PngEncoder::StreamDeleter::operator()(z_stream_s* stream) const {
    deflateEnd(stream);
    delete stream;
}

PngEncoder::PngEncoder() {
    auto* stream = new z_stream_s{};
    if (deflateInit2(stream, kPngCompressionLevel, Z_DEFLATED, MAX_WBITS, kPngMemoryLevel,
                     kPngStrategy) != Z_OK) {
        delete stream;
        throw LabelError(QStringLiteral("PNG 编码失败"));
    }
    stream_.reset(stream);
}

PngEncoder::~PngEncoder() = default;

void PngEncoder::filterRows(const QImage& image) {
    const std::size_t rowBytes = std::size_t(image.width()) * 3;
    filtered_.resize((rowBytes + 1) * std::size_t(image.height()));
    unsigned char* out = filtered_.data();
    const uchar* previous = nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        *out++ = kFilterUp;
        if (previous == nullptr) {
            std::memcpy(out, row, rowBytes);
        } else {
            for (std::size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<unsigned char>(row[i] - previous[i]);
        }
        out += rowBytes;
        previous = row;
    }
}

void PngEncoder::compress() {
    z_stream_s& z = *stream_;
    if (deflateReset(&z) != Z_OK) throw LabelError(QStringLiteral("PNG 编码失败"));
    compressed_.resize(deflateBound(&z, uLong(filtered_.size())));
    z.next_in = filtered_.data();
    z.avail_in = uInt(filtered_.size());
    z.next_out = compressed_.data();
    z.avail_out = uInt(compressed_.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw LabelError(QStringLiteral("PNG 编码失败"));
    compressed_.resize(compressed_.size() - z.avail_out);
}

void PngEncoder::appendChunk(const char type[4], const unsigned char* data, std::size_t length) {
    const std::size_t at = file_.size();
    file_.resize(at + 12 + length);
    unsigned char* chunk = file_.data() + at;
    putBigEndian(chunk, std::uint32_t(length));
    std::memcpy(chunk + 4, type, 4);
    if (length > 0) std::memcpy(chunk + 8, data, length);
    putBigEndian(chunk + 8 + length, std::uint32_t(crc32(0, chunk + 4, uInt(length + 4))));
}

std::span<const unsigned char> PngEncoder::encode(const QImage& picture) {
    const QImage image = picture.format() == QImage::Format_RGB888
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) throw LabelError(QStringLiteral("PNG 编码失败"));
    filterRows(image);
    compress();
    file_.assign(std::begin(kSignature), std::end(kSignature));
    unsigned char header[13] = {};
    putBigEndian(header, std::uint32_t(image.width()));
    putBigEndian(header + 4, std::uint32_t(image.height()));
    header[8] = 8;  // bits per channel
    header[9] = 2;  // truecolour; compression, filter method and interlace stay 0
    appendChunk("IHDR", header, sizeof header);
    const unsigned char white[6] = {0, 255, 0, 255, 0, 255};
    appendChunk("tRNS", white, sizeof white);
    for (std::size_t at = 0; at < compressed_.size(); at += kMaxIdatLength)
        appendChunk("IDAT", compressed_.data() + at, std::min(kMaxIdatLength, compressed_.size() - at));
    appendChunk("IEND", nullptr, 0);
    return file_;
}

std::vector<unsigned char> encodePng(const QImage& picture) {
    PngEncoder encoder;
    const std::span<const unsigned char> bytes = encoder.encode(picture);
    return {bytes.begin(), bytes.end()};
}

}  // namespace tervona::label
