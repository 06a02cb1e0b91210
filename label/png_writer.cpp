#include "label/png_encoder.h"

#include <png.h>
#include <zlib.h>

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
// Fewer, larger IDAT chunks than libpng's default 8 KB: less framing per label.
constexpr std::size_t kIdatLength = 65535;

void appendToEncoder(png_structp png, png_bytep data, png_size_t length) {
    static_cast<PngEncoder*>(png_get_io_ptr(png))->append(data, length);
}

void flushNothing(png_structp) {}

// Writes the whole picture with libpng's settings for labels; false when
// libpng fails. No C++ object lives in this frame, so its error jump leaves
// nothing behind.
bool writePng(png_structp png, png_infop info, PngEncoder* encoder, const QImage& image,
              const unsigned char* const* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, encoder, appendToEncoder, flushNothing);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_compression_strategy(png, kPngStrategy);
    png_set_compression_mem_level(png, kPngMemoryLevel);
    png_set_compression_window_bits(png, MAX_WBITS);
    png_set_compression_buffer_size(png, kIdatLength);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.red = white.green = white.blue = 255;
    png_set_tRNS(png, info, nullptr, 0, &white);
    png_set_rows(png, info, const_cast<png_bytepp>(rows));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

void PngEncoder::append(const unsigned char* data, std::size_t length) {
    file_.insert(file_.end(), data, data + length);
}

std::span<const unsigned char> PngEncoder::encode(const QImage& picture) {
    const QImage image = picture.format() == QImage::Format_RGB888
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) throw LabelError(QStringLiteral("PNG 编码失败"));
    rows_.resize(std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) rows_[std::size_t(y)] = image.constScanLine(y);
    file_.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info != nullptr && writePng(png, info, this, image, rows_.data());
    png_destroy_write_struct(&png, &info);
    if (!written) throw LabelError(QStringLiteral("PNG 编码失败"));
    return file_;
}

std::vector<unsigned char> encodePng(const QImage& picture) {
    PngEncoder encoder;
    const std::span<const unsigned char> bytes = encoder.encode(picture);
    return {bytes.begin(), bytes.end()};
}

}  // namespace tervona::label
