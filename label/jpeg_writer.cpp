/*
 * Encodes a picture as a baseline JPEG of quality 90 in memory. encodeJpeg converts the picture to
 * 24-bit RGB, and compressInto runs libjpeg under a setjmp so that a fatal libjpeg error makes it
 * return false. encodeJpeg then destroys the codec, copies and frees libjpeg's buffer, and on
 * failure throws LabelError with libjpeg's message.
 */
#include "label/picture_file.h"

#include <cstdlib>

#include "label/jpeg_error.h"
#include "label/label_error.h"

namespace tervona::label {
namespace {

constexpr int kJpegQuality = 90;

// Compresses into a buffer that libjpeg allocates; false when libjpeg gives up.
bool compressInto(jpeg_compress_struct& info, JpegErrorManager& errors, const QImage& image,
                  unsigned char** buffer, unsigned long* size) {
    // The setjmp sits in this frame, which stays live for every libjpeg call below; a longjmp from
    // jumpOnJpegError comes back here with a nonzero value.
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);  // baseline tables
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::vector<unsigned char> encodeJpeg(const QImage& picture) {
    // RGB888 rows hold three bytes per pixel, which matches input_components = 3 and JCS_RGB, so
    // each scanline is passed unchanged.
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = installJpegErrors(errors);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool compressed = compressInto(info, errors, image, &buffer, &size);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes;
    if (compressed) bytes.assign(buffer, buffer + size);
    std::free(buffer);
    if (!compressed)
        throw LabelError(QStringLiteral("JPEG 编码失败：%1").arg(QString::fromLocal8Bit(errors.message)));
    return bytes;
}

}  // namespace tervona::label
