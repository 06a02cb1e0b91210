#include "batch/verify/symbol_reader.h"

#include "batch/verify/qr_reader.h"

#include <dmtx.h>
#include <zbar.h>

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tervona::verify {
namespace {

// Bounds the search of a picture holding no Data Matrix; a found symbol
// decodes in far less.
constexpr int kDataMatrixTimeoutMs = 2000;

// The character libdmtx gives for an FNC1 codeword when told one.
constexpr int kGroupSeparator = 0x1D;

template <typename T, void (*release)(T*)>
struct Releaser {
    void operator()(T* handle) const { release(handle); }
};
template <typename T, void (*release)(T*)>
using Handle = std::unique_ptr<T, Releaser<T, release>>;

// libdmtx releases through a pointer to the pointer.
template <typename T, DmtxPassFail (*destroy)(T**)>
void releaseDmtx(T* handle) {
    destroy(&handle);
}

}  // namespace

QRect boxOfCorners(const std::vector<QPointF>& corners) {
    if (corners.empty()) return {};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF& corner : corners) {
        left = std::min(left, corner.x());
        right = std::max(right, corner.x());
        top = std::min(top, corner.y());
        bottom = std::max(bottom, corner.y());
    }
    const QPoint topLeft(int(std::lround(left)), int(std::lround(top)));
    return QRect(topLeft, QPoint(int(std::lround(right)) - 1, int(std::lround(bottom)) - 1));
}

namespace {

// This thread's QR Code scanner, made once: making one sets up zbar's QR
// decoder, which costs more than reading a label. Only QR Code is enabled,
// in binary mode (no guessing of character sets).
zbar::zbar_image_scanner_t& qrScanner() {
    thread_local const Handle<zbar::zbar_image_scanner_t, zbar::zbar_image_scanner_destroy> scanner = [] {
        Handle<zbar::zbar_image_scanner_t, zbar::zbar_image_scanner_destroy> made(zbar::zbar_image_scanner_create());
        zbar::zbar_image_scanner_set_config(made.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
        zbar::zbar_image_scanner_set_config(made.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
        zbar::zbar_image_scanner_set_config(made.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
        // Every second line still crosses each finder pattern several times
        // at the reader picture's pixels a module, in half the time.
        zbar::zbar_image_scanner_set_config(made.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_X_DENSITY, 2);
        zbar::zbar_image_scanner_set_config(made.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_Y_DENSITY, 2);
        return made;
    }();
    return *scanner;
}

}  // namespace

std::optional<FoundSymbol> readQrCode(const GreyPicture& picture) {
    if (std::optional<FoundSymbol> symbol = decodeQrCode(picture)) return symbol;
    return readQrCodeWithZbar(picture);
}

std::optional<FoundSymbol> readQrCodeWithZbar(const GreyPicture& picture) {
    zbar::zbar_image_scanner_t* scanner = &qrScanner();
    Handle<zbar::zbar_image_t, zbar::zbar_image_destroy> image(zbar::zbar_image_create());
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(picture.width), unsigned(picture.height));
    zbar::zbar_image_set_data(image.get(), picture.pixels.data(), picture.pixels.size(), nullptr);
    if (zbar::zbar_scan_image(scanner, image.get()) <= 0) return std::nullopt;
    for (auto* symbol = zbar::zbar_image_first_symbol(image.get()); symbol; symbol = zbar::zbar_symbol_next(symbol)) {
        if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
        // zbar places a QR Code by its finder patterns: the corners of its modules.
        std::vector<QPointF> corners;
        for (unsigned i = 0; i < zbar::zbar_symbol_get_loc_size(symbol); ++i)
            corners.emplace_back(zbar::zbar_symbol_get_loc_x(symbol, i), zbar::zbar_symbol_get_loc_y(symbol, i));
        const bool gs1 = (zbar::zbar_symbol_get_modifiers(symbol) & (1u << zbar::ZBAR_MOD_GS1)) != 0;
        return FoundSymbol{std::string(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol)),
                           boxOfCorners(corners), gs1};
    }
    return std::nullopt;
}

std::optional<FoundSymbol> readDataMatrix(const GreyPicture& picture) {
    // libdmtx reads through a non-const pointer but does not write.
    auto* pixels = const_cast<unsigned char*>(picture.pixels.data());
    Handle<DmtxImage, releaseDmtx<DmtxImage, dmtxImageDestroy>> image(
        dmtxImageCreate(pixels, picture.width, picture.height, DmtxPack8bppK));
    if (!image) return std::nullopt;
    dmtxImageSetProp(image.get(), DmtxPropImageFlip, DmtxFlipNone);
    Handle<DmtxDecode, releaseDmtx<DmtxDecode, dmtxDecodeDestroy>> decode(dmtxDecodeCreate(image.get(), 1));
    if (!decode) return std::nullopt;
    // FNC1 comes out as GS (otherwise libdmtx drops it): the first tells a
    // GS1 symbol, the others separate its fields.
    dmtxDecodeSetProp(decode.get(), DmtxPropFnc1, kGroupSeparator);
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), kDataMatrixTimeoutMs);
    // A candidate region that does not decode (a logo's edge, say) is passed
    // over for the next one.
    while (true) {
        Handle<DmtxRegion, releaseDmtx<DmtxRegion, dmtxRegionDestroy>> region(
            dmtxRegionFindNext(decode.get(), &timeout));
        if (!region) return std::nullopt;
        Handle<DmtxMessage, releaseDmtx<DmtxMessage, dmtxMessageDestroy>> message(
            dmtxDecodeMatrixRegion(decode.get(), region.get(), DmtxUndefined));
        if (!message) continue;
        // The region libdmtx fitted to the finder pattern's solid edges and
        // its clock track: the unit square maps onto the symbol's corners,
        // in libdmtx's coordinates, which count rows from the bottom.
        std::vector<QPointF> corners;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
            DmtxVector2 corner{u, v};
            dmtxMatrix3VMultiplyBy(&corner, region->fit2raw);
            corners.emplace_back(corner.X, picture.height - corner.Y);
        }
        std::string bytes(reinterpret_cast<const char*>(message->output), std::size_t(message->outputIdx));
        const bool gs1 = !bytes.empty() && bytes.front() == char(kGroupSeparator);
        if (gs1) bytes.erase(0, 1);
        return FoundSymbol{std::move(bytes), boxOfCorners(corners), gs1};
    }
}

}  // namespace tervona::verify
