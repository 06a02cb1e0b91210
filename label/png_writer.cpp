#include "label/picture_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

#include "label/label_error.h"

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
constexpr int kPngFilter = PNG_FILTER_UP;

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void noFlush(png_structp) {}

// Writes the header, the white tRNS entry, the rows and the end; false when
// libpng gives up. Only plain C data lives between setjmp and a jump.
bool writeInto(png_structp png, png_infop info, const QImage& image) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.red = white.green = white.blue = 255;
    png_set_tRNS(png, info, nullptr, 0, &white);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_compression_strategy(png, kPngStrategy);
    png_set_compression_mem_level(png, kPngMemoryLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilter);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<unsigned char> encodePng(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> bytes;
    bytes.reserve(std::size_t(image.width()) * std::size_t(image.height()) / 8 + 1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &bytes, appendToVector, noFlush);
        written = writeInto(png, info, image);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written) throw LabelError(QStringLiteral("PNG 编码失败"));
    return bytes;
}

}  // namespace tervona::label
