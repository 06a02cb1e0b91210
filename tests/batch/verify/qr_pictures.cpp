/*
 * Builds QR Code symbols as module grids for the reader tests, either from the project's own
 * encoder or from libzint, and paints a grid into a grey picture. ourSymbol and zintSymbol each
 * fill a QrModules of size*size flags, row after row, with true for dark. drawSymbol takes either
 * grid and returns a picture on white, with a two-module quiet zone and an optional logo square
 * over the centre. Both builders must agree on module order, because drawSymbol and QrModules::at
 * index by row*size+column.
 */
#include "tests/batch/verify/qr_pictures.h"

#include <zint.h>

#include <stdexcept>

#include "encode/data_segment.h"
#include "encode/encoder.h"
#include "encode/error_correction_level.h"
#include "encode/matrix_util.h"
#include "encode/zint_symbol.h"

namespace tervona::verify::testing {

QrModules ourSymbol(const std::u16string& content, encode::TQRCodeEncoding encoding, int mask) {
    // The same level object drives version choice, codewords and matrix, so the three stay
    // consistent.
    const encode::TErrorCorrectionLevel level;
    const auto segment = encode::TDataSegment::FromContent(content, encoding);
    const int version = encode::TEncoder::ChooseSegmentVersion(segment, level);
    // A version of 0 means no version holds the content; throwing stops a test from building an
    // empty matrix.
    if (version == 0) throw std::invalid_argument("content too long for a test symbol");
    const encode::TBitArray bits =
        encode::TEncoder::InterleaveWithECBytes(encode::TEncoder::MakeDataCodewords(segment, version, level), version, level);
    // Side length in modules: version 1 gives 21 and version 40 gives 177.
    const int size = 17 + 4 * version;
    encode::TByteMatrix matrix(size, size);
    encode::TMatrixUtil::BuildMatrix(bits, level, version, mask, matrix);
    QrModules modules{size, std::vector<bool>(std::size_t(size) * std::size_t(size))};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) modules.dark[std::size_t(y) * std::size_t(size) + std::size_t(x)] = matrix.Get(x, y) == 1;
    return modules;
}

QrModules zintSymbol(const ZintRequest& request) {
    encode::ZintSymbol symbol = encode::createZintSymbol();
    symbol->option_1 = request.level;
    // Mask 0 becomes 0x100 and mask 7 becomes 0x800; a negative mask leaves option_3 as
    // createZintSymbol set it.
    if (request.mask >= 0) symbol->option_3 = (request.mask + 1) << 8;
    symbol->input_mode = request.inputMode;
    symbol->eci = request.eci;
    symbol->structapp.index = request.appendPosition;
    symbol->structapp.count = request.appendTotal;
    const encode::ModuleBitmap raster = encode::encodeWithZint(*symbol, BARCODE_QRCODE, request.bytes);
    const int size = symbol->width;
    // Scale is raster pixels per module: a 42-pixel raster of a 21-module symbol gives 2, and each
    // module is sampled at its top-left pixel.
    const int scale = raster.width() / size;
    QrModules modules{size, std::vector<bool>(std::size_t(size) * std::size_t(size))};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            modules.dark[std::size_t(y) * std::size_t(size) + std::size_t(x)] = raster.isDark(x * scale, y * scale);
    return modules;
}

GreyPicture drawSymbol(const QrModules& symbol, int pixels, bool logo) {
    // The quiet zone is two modules wide, and drawnBox in the reader tests relies on this offset.
    const int quiet = 2 * pixels;
    const int side = symbol.size * pixels + 2 * quiet;
    GreyPicture picture{side, side, std::vector<std::uint8_t>(std::size_t(side) * std::size_t(side), 255)};
    for (int y = 0; y < symbol.size * pixels; ++y)
        for (int x = 0; x < symbol.size * pixels; ++x)
            if (symbol.at(x / pixels, y / pixels))
                picture.pixels[std::size_t(y + quiet) * std::size_t(side) + std::size_t(x + quiet)] = 0;
    if (logo) {
        const int inner = symbol.size * pixels;
        // The logo spans from two fifths to three fifths of the symbol: 21 modules at 3 px gives
        // inner 63, from 31 and to 43, so a 12-pixel square.
        const int from = quiet + inner * 2 / 5, to = quiet + inner * 3 / 5;
        // The light frame is at least one pixel wide, even at 1 px a module.
        const int frame = std::max(1, pixels / 2);
        for (int y = from; y < to; ++y)
            for (int x = from; x < to; ++x) {
                const bool edge = x < from + frame || y < from + frame || x >= to - frame || y >= to - frame;
                picture.pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] = edge ? 255 : 0;
            }
    }
    return picture;
}

}  // namespace tervona::verify::testing
