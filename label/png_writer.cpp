#include "label/png_encoder.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "label/label_error.h"
#include "label/picture_file.h"

namespace tervona::label {
namespace {

// Chosen by measurement on default labels (the label/png benchmark): labels
// repeat each row of a module row many times, so the Up filter turns most rows
// into zeros. igzip at level 1 packs those runs at a tenth of the processor
// time of zlib's run-length deflate behind libpng (and of libdeflate, which
// hashes every byte of a run), for files a tenth larger (3.8 KB against 3.4 KB
// per label).
constexpr int kCompressionLevel = 1;
// Filtered rows are handed to the compressor in pieces of about this size, so
// a sheet picture does not need a second copy of all its pixels.
constexpr std::size_t kRowBatchBytes = 64 * 1024;
// Fewer, larger IDAT chunks than the customary 8 KB: less framing per label.
constexpr std::size_t kIdatLength = 65535;
// Room made for the compressor's output at a time.
constexpr std::size_t kOutputStep = 16 * 1024;

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

LabelError encodingFailed() { return LabelError(QStringLiteral("PNG 编码失败")); }

// Appends one row as the Up filter makes it (the first row unfiltered): a row
// equal to the one above, as most rows of a label are, becomes zeros.
void appendFilteredRow(std::vector<unsigned char>& out, const uchar* row, const uchar* above,
                       std::size_t rowBytes) {
    const std::size_t at = out.size();
    out.resize(at + 1 + rowBytes);
    unsigned char* target = out.data() + at;
    if (above == nullptr) {
        target[0] = kFilterNone;
        std::memcpy(target + 1, row, rowBytes);
    } else if (std::memcmp(row, above, rowBytes) == 0) {
        target[0] = kFilterUp;
        std::memset(target + 1, 0, rowBytes);
    } else {
        target[0] = kFilterUp;
        for (std::size_t i = 0; i < rowBytes; ++i) target[1 + i] = static_cast<unsigned char>(row[i] - above[i]);
    }
}

}  // namespace

PngEncoder::PngEncoder()
    : stream_(std::make_unique<isal_zstream>()), levelBuffer_(ISAL_DEF_LVL1_DEFAULT) {}

PngEncoder::~PngEncoder() = default;

void PngEncoder::deflateRows(bool last) {
    isal_zstream& stream = *stream_;
    stream.next_in = rows_.data();
    stream.avail_in = static_cast<std::uint32_t>(rows_.size());
    stream.end_of_stream = last ? 1 : 0;
    do {
        if (compressed_.size() - stream.total_out < kOutputStep)
            compressed_.resize(std::max(2 * compressed_.size(), compressed_.size() + kOutputStep));
        stream.next_out = compressed_.data() + stream.total_out;
        stream.avail_out = static_cast<std::uint32_t>(compressed_.size() - stream.total_out);
        if (isal_deflate(&stream) != COMP_OK) throw encodingFailed();
    } while (stream.avail_in > 0 || (last && stream.internal_state.state != ZSTATE_END));
    rows_.clear();
}

void PngEncoder::compress(const QImage& image) {
    isal_zstream& stream = *stream_;
    isal_deflate_init(&stream);
    stream.level = kCompressionLevel;
    stream.level_buf = levelBuffer_.data();
    stream.level_buf_size = static_cast<std::uint32_t>(levelBuffer_.size());
    stream.gzip_flag = IGZIP_ZLIB;
    stream.flush = NO_FLUSH;
    const std::size_t rowBytes = std::size_t(image.width()) * 3;
    const uchar* above = nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        appendFilteredRow(rows_, row, above, rowBytes);
        above = row;
        if (rows_.size() >= kRowBatchBytes) deflateRows(false);
    }
    deflateRows(true);
    compressed_.resize(stream.total_out);
}

void PngEncoder::appendChunk(const char type[4], std::span<const unsigned char> data) {
    appendBigEndian(file_, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file_.size();
    file_.insert(file_.end(), type, type + 4);
    file_.insert(file_.end(), data.begin(), data.end());
    const uLong crc = crc32(0, file_.data() + typeAt, static_cast<uInt>(file_.size() - typeAt));
    appendBigEndian(file_, static_cast<std::uint32_t>(crc));
}

std::span<const unsigned char> PngEncoder::encode(const QImage& picture) {
    const QImage image = picture.format() == QImage::Format_RGB888
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) throw encodingFailed();
    compressed_.clear();
    rows_.clear();
    compress(image);

    file_.assign(std::begin(kSignature), std::end(kSignature));
    std::vector<unsigned char> header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, adaptive filters, not interlaced
    appendChunk("IHDR", header);
    // White is transparent: 16-bit red, green and blue samples of 255.
    constexpr unsigned char kWhite[6] = {0, 255, 0, 255, 0, 255};
    appendChunk("tRNS", kWhite);
    const std::span<const unsigned char> stream(compressed_);
    for (std::size_t at = 0; at < stream.size(); at += kIdatLength)
        appendChunk("IDAT", stream.subspan(at, std::min(kIdatLength, stream.size() - at)));
    appendChunk("IEND", {});
    return file_;
}

std::vector<unsigned char> encodePng(const QImage& picture) {
    PngEncoder encoder;
    const std::span<const unsigned char> bytes = encoder.encode(picture);
    return {bytes.begin(), bytes.end()};
}

}  // namespace tervona::label
