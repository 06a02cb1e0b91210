/*
 * Turns a QImage into the pixel buffers two decoders take: greyscale bytes handed to the
 * zbar-based QR reader, and packed 24-bit RGB handed to libdmtx. Each reader first copies the
 * image row by row into one contiguous vector. The Data Matrix path creates the image, the
 * decoder, a region and the message in that order. Each is owned by a unique_ptr whose deleter
 * calls the matching libdmtx destroy function, and an empty string is returned as soon as any step
 * yields null.
 */
#include "tests/label/symbol_readers.h"

#include "tests/encode/zbar_reader.h"

#include <dmtx.h>

#include <memory>

namespace tervona::label::testing {
namespace {

// The libdmtx destroy functions take the address of the pointer, so each deleter passes its local
// copy's address.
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
    // Only width bytes of each scan line are copied, because QImage pads lines to 4-byte
    // boundaries: a 21-pixel row occupies 24 bytes.
    for (int y = 0; y < grey.height(); ++y)
        pixels.insert(pixels.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    return encode::testing::DecodeQrPixels(pixels.data(), grey.width(), grey.height());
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
    // The region search gives up 5000 ms from now instead of scanning indefinitely.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
    std::unique_ptr<DmtxRegion, DmtxRegionDeleter> region(dmtxRegionFindNext(decode.get(), &timeout));
    if (!region) return {};
    std::unique_ptr<DmtxMessage, DmtxMessageDeleter> message(
        dmtxDecodeMatrixRegion(decode.get(), region.get(), DmtxUndefined));
    if (!message) return {};
    // The length comes from outputIdx rather than a terminator, so zero bytes inside the message
    // are kept.
    return std::string(reinterpret_cast<const char*>(message->output), message->outputIdx);
}

}  // namespace tervona::label::testing
