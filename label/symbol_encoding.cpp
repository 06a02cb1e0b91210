#include "label/symbol_encoding.h"

#include "encode/code_page.h"
#include "encode/qr_code_generator.h"
#include "encode/symbology_table.h"
#include "encode/zint_symbol.h"
#include "label/label_error.h"
#include "label/label_number_settings.h"

namespace tervona::label {

encode::ModuleBitmap encodeQr(const std::u16string& content, int encoding) {
    encode::TQRCodeGenerator generator;
    generator.SetData(content);
    generator.SetEncoding(static_cast<encode::TQRCodeEncoding>(encoding));
    generator.SetQuietZone(0);
    const int size = generator.Rows();
    encode::ModuleBitmap bitmap(size, size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            if (generator.IsBlack(row, column)) bitmap.setDark(column, row, true);
    return bitmap;
}

std::optional<encode::ModuleBitmap> encodeContent(const std::u16string& content, int symbologyIndex,
                                                  const std::string& codePage) {
    // A position outside the list (no entry selected) would make a QR Code
    // that holds nothing and look like a finished label.
    const encode::SymbologyEntry* entry =
        encode::symbologyEntry(checkedNumber(symbologyIndex, kSymbology));
    if (entry->road == encode::SymbolRoad::Qr) return encodeQr(content, symbologyIndex);
    encode::ZintSymbol symbol = encode::createZintSymbol();
    if (!symbol) return std::nullopt;
    return encode::encodeWithZint(*symbol, entry->code, encode::toLegacyCodePage(content, codePage));
}

}  // namespace tervona::label
