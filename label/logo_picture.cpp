#include "label/logo_picture.h"

#include <QFile>
#include <QFileInfo>

#include "label/jpeg_error.h"
#include "label/label_error.h"

namespace tervona::label {
namespace {

// Fills `image` from the decompressor; false with `errors.message` set when
// libjpeg gives up. No C++ object with a destructor is created after setjmp.
bool decodeInto(jpeg_decompress_struct& info, JpegErrorManager& errors, const QByteArray& bytes,
                QImage& image) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

QImage decodeJpeg(const QByteArray& bytes, const QString& path) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = installJpegErrors(errors);
    QImage image;
    const bool decoded = decodeInto(info, errors, bytes, image);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        throw LabelError(QStringLiteral("Logo 图不是有效的 JPEG 图片：%1\r%2")
                             .arg(path, QString::fromLocal8Bit(errors.message)));
    return image;
}

std::optional<QImage> loadLogoPicture(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LabelError(QStringLiteral("无法读取 Logo 图：%1").arg(path));
    return decodeJpeg(file.readAll(), path);
}

}  // namespace tervona::label
