#include "tests/label/symbol_readers.h"

#include <dmtx.h>
#include <zbar.h>

#include <memory>

namespace tervona::label::testing {
namespace {

using namespace ::zbar;

struct ScannerDeleter {
    void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};
struct ZbarImageDeleter {
    void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};
struct DmtxImageDeleter {
    void operator()(DmtxImage* image) const { dmtxImageDestroy(&image); }
};
struct DmtxDecodeDeleter {
    void operator()(DmtxDecode* decode) const { dmtxDecodeDestroy(&decode); }
};
struct DmtxRegionDeleter {
    void operator()(DmtxRegion* region) const { dmtxRegionDestroy(&region); }
};
struct DmtxMessageDeleter {
    void operator()(DmtxMessage* message) const { dmtxMessageDestroy(&message); }
};

}  // namespace

std::vector<std::string> readQrCodes(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> pixels;
    for (int y = 0; y < grey.height(); ++y)
        pixels.insert(pixels.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    std::unique_ptr<zbar_image_scanner_t, ScannerDeleter> scanner(zbar_image_scanner_create());
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    std::unique_ptr<zbar_image_t, ZbarImageDeleter> image(zbar_image_create());
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(image.get(), pixels.data(), pixels.size(), nullptr);
    std::vector<std::string> found;
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return found;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar_symbol_next(symbol))
        found.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    return found;
}

std::string readDataMatrix(const QImage& picture) {
    QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> pixels;
    for (int y = 0; y < rgb.height(); ++y)
        pixels.insert(pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + 3 * rgb.width());
    std::unique_ptr<DmtxImage, DmtxImageDeleter> image(
        dmtxImageCreate(pixels.data(), rgb.width(), rgb.height(), DmtxPack24bppRGB));
    if (!image) return {};
    dmtxImageSetProp(image.get(), DmtxPropImageFlip, DmtxFlipNone);
    std::unique_ptr<DmtxDecode, DmtxDecodeDeleter> decode(dmtxDecodeCreate(image.get(), 1));
    if (!decode) return {};
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
    std::unique_ptr<DmtxRegion, DmtxRegionDeleter> region(dmtxRegionFindNext(decode.get(), &timeout));
    if (!region) return {};
    std::unique_ptr<DmtxMessage, DmtxMessageDeleter> message(
        dmtxDecodeMatrixRegion(decode.get(), region.get(), DmtxUndefined));
    if (!message) return {};
    return std::string(reinterpret_cast<const char*>(message->output), message->outputIdx);
}

}  // namespace tervona::label::testing
