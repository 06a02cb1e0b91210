/*
 * Decodes JPEG logo pictures with libjpeg into RGB888 images, from a byte array or from a file.
 * decode sets up the decompressor and its error manager, and decodeInto runs libjpeg under a
 * setjmp guard that turns a jump back from the error manager into NotJpeg. The header's size is
 * checked against the logo limits before any picture is allocated, and a file's size is checked
 * before it is opened. decode always destroys the decompressor and then maps each outcome other
 * than Done to a LabelError naming the path.
 */
#include "label/logo_picture.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "label/jpeg_error.h"
#include "label/label_error.h"

namespace tervona::label {
namespace {

// Done means the image is filled. Every other value becomes a thrown LabelError in decode.
enum class Decoding { Done, NotJpeg, TooLarge, NoMemory };

// Where the compressed bytes come from: memory, or an open file that the
// decoder reads as far as it needs (a refused header stops the reading).
struct JpegInput {
    const QByteArray* bytes = nullptr;
    std::FILE* file = nullptr;
};

// The product is taken in 64 bits, so two sides that each pass cannot overflow before the pixel
// limit is compared.
bool withinLogoLimits(JDIMENSION width, JDIMENSION height) {
    return width <= JDIMENSION(kMaxLogoSide) && height <= JDIMENSION(kMaxLogoSide) &&
           qint64(width) * qint64(height) <= kMaxLogoPixels;
}

// Fills `image` from the decompressor; on NotJpeg `errors.message` holds
// libjpeg's reason. No C++ object with a destructor is created after setjmp.
Decoding decodeInto(jpeg_decompress_struct& info, JpegErrorManager& errors, const JpegInput& input,
                    QImage& image) {
    // A later jump to errors.jump returns here a second time with a nonzero value and reports
    // NotJpeg.
    if (setjmp(errors.jump)) return Decoding::NotJpeg;
    jpeg_create_decompress(&info);
    if (input.file)
        jpeg_stdio_src(&info, input.file);
    else
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(input.bytes->constData()),
                     static_cast<unsigned long>(input.bytes->size()));
    jpeg_read_header(&info, TRUE);
    // The header's size is checked before anything of that size is made.
    if (!withinLogoLimits(info.image_width, info.image_height)) return Decoding::TooLarge;
    // Asking for RGB output gives three bytes per pixel, which matches the RGB888 rows that
    // receive the scanlines.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull()) return Decoding::NoMemory;
    while (info.output_scanline < info.output_height) {
        // Each scanline is decoded straight into the image's own row, so no separate buffer is
        // needed.
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return Decoding::Done;
}

QImage decode(const JpegInput& input, const QString& path) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = installJpegErrors(errors);
    QImage image;
    const Decoding result = decodeInto(info, errors, input, image);
    // The header's size is read before the decompressor is destroyed, because the TooLarge message
    // reports it.
    const unsigned width = info.image_width, height = info.image_height;
    // The decompressor is destroyed on every outcome, after a jump too, and before anything is
    // thrown.
    jpeg_destroy_decompress(&info);
    switch (result) {
        case Decoding::Done: return image;
        case Decoding::TooLarge:
            throw LabelError(QStringLiteral("Logo 图太大：%1 × %2 像素（每边最多 %3 像素，共最多 %4 像素）：%5")
                                 .arg(width)
                                 .arg(height)
                                 .arg(kMaxLogoSide)
                                 .arg(kMaxLogoPixels)
                                 .arg(path));
        case Decoding::NoMemory:
            throw LabelError(QStringLiteral("内存不足，无法打开 Logo 图：%1").arg(path));
        case Decoding::NotJpeg: break;
    }
    // NotJpeg leaves the switch and ends here, with libjpeg's reason after the path.
    throw LabelError(QStringLiteral("Logo 图不是有效的 JPEG 图片：%1\r%2")
                         .arg(path, QString::fromLocal8Bit(errors.message)));
}

// Closes the file when the owning pointer goes out of scope, also when decode throws.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

QImage decodeJpeg(const QByteArray& bytes, const QString& path) {
    JpegInput input;
    input.bytes = &bytes;
    return decode(input, path);
}

std::optional<QImage> loadLogoPicture(const QString& path) {
    const QFileInfo info(path);
    // A missing path or a directory means no logo rather than an error.
    if (!info.isFile()) return std::nullopt;
    if (info.size() > kMaxLogoFileBytes)
        throw LabelError(QStringLiteral("Logo 图文件太大：%1 字节（最多 %2 字节）：%3")
                             .arg(info.size())
                             .arg(kMaxLogoFileBytes)
                             .arg(path));
    // encodeName gives the path in the local 8-bit form that fopen takes.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file) throw LabelError(QStringLiteral("无法读取 Logo 图：%1").arg(path));
    JpegInput input;
    input.file = file.get();
    return decode(input, path);
}

}  // namespace tervona::label
