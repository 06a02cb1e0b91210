/*
 * Turns label content into a module bitmap by one of two roads: the QR Code generator, copied
 * module by module, or zint. encodeContent checks the symbology position first, then picks GS1 or
 * plain handling. encodeGs1 parses the content through checkedGs1, which rethrows a Gs1Refusal as
 * a LabelError. It sends a Digital Link address back through encodeContent with gs1 off, so the
 * address is encoded as plain text. An empty optional means zint gave no symbol record.
 */
#include "label/symbol_encoding.h"

#include "encode/code_page.h"
#include "encode/gs1_element_string.h"
#include "encode/qr_code_generator.h"
#include "encode/symbology_table.h"
#include "encode/zint_symbol.h"
#include "label/label_error.h"
#include "label/label_number_settings.h"

namespace tervona::label {

encode::ModuleBitmap encodeQr(const std::u16string& content, int encoding) {
    encode::TQRCodeGenerator generator;
    generator.SetData(content);
    // The symbology position is passed in as the encoding, so the QR entries' order in the list
    // must match the TQRCodeEncoding values.
    generator.SetEncoding(static_cast<encode::TQRCodeEncoding>(encoding));
    // With no quiet zone, Rows() counts only the symbol's own modules, and the bitmap is exactly
    // the symbol's size.
    generator.SetQuietZone(0);
    const int size = generator.Rows();
    encode::ModuleBitmap bitmap(size, size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            if (generator.IsBlack(row, column)) bitmap.setDark(column, row, true);
    return bitmap;
}

namespace {

// Copies a row-major module array, where the index is row × Size + column, into a bitmap. For
// example, with Size 21, row 2, column 3 is read from index 45.
encode::ModuleBitmap bitmapOf(const encode::TModuleArray& modules) {
    encode::ModuleBitmap bitmap(modules.Size, modules.Size);
    for (int row = 0; row < modules.Size; ++row)
        for (int column = 0; column < modules.Size; ++column)
            if (modules.Modules[std::size_t(row) * std::size_t(modules.Size) + std::size_t(column)])
                bitmap.setDark(column, row, true);
    return bitmap;
}

// A GS1 symbol of the entry: FNC1 first and the element string, or a
// Digital Link address as any content of a QR Code entry.
std::optional<encode::ModuleBitmap> encodeGs1(const std::u16string& content, const encode::SymbologyEntry& entry,
                                              int symbologyIndex, const std::string& codePage) {
    if (!entry.gs1)
        throw LabelError(QString::fromUtf8(entry.caption.data(), qsizetype(entry.caption.size())) +
                         QStringLiteral(" 不能做成 GS1 码：请选择 QR Code、Data Matrix 等支持 GS1 的类型，或取消“GS1 数据”。"));
    const encode::Gs1ElementString element = checkedGs1(QString::fromStdU16String(content));
    // A Digital Link address is accepted only by entries marked digitalLink; any other entry
    // refuses it even when it supports GS1.
    if (!element.digitalLink.empty() && !entry.digitalLink)
        throw LabelError(QStringLiteral("GS1 数字链接网址只能做成 QR Code：请选择 QR Code，或改用带括号的应用标识符。"));
    // Calling with gs1 false sends the address down the plain road, so it is encoded as it stands
    // and the recursion stops after one step.
    if (!element.digitalLink.empty()) return encodeContent(content, symbologyIndex, codePage, false);
    // QR entries get the carried form of the element string from the GS1 module generator; every
    // other entry gives zint the bracketed form.
    if (entry.road == encode::SymbolRoad::Qr) return bitmapOf(encode::GenerateGs1ModuleArray(element.carried()));
    encode::ZintSymbol symbol = encode::createZintSymbol();
    if (!symbol) return std::nullopt;
    return encode::encodeWithZint(*symbol, entry.code, element.bracketed(), true);
}

}  // namespace

encode::Gs1ElementString checkedGs1(const QString& content) {
    try {
        return encode::parseGs1(content.toStdString());
    } catch (const encode::Gs1Refusal& refusal) {
        throw LabelError(QStringLiteral("GS1 数据不正确：") + QString::fromUtf8(refusal.what()));
    }
}

std::optional<encode::ModuleBitmap> encodeContent(const std::u16string& content, int symbologyIndex,
                                                  const std::string& codePage, bool gs1) {
    // A position outside the list (no entry selected) would make a QR Code
    // that holds nothing and look like a finished label.
    const encode::SymbologyEntry* entry =
        encode::symbologyEntry(checkedNumber(symbologyIndex, kSymbology));
    // The code page is used only on the plain zint road; the QR road and the GS1 roads, apart from
    // a Digital Link address, never read it.
    if (gs1) return encodeGs1(content, *entry, symbologyIndex, codePage);
    if (entry->road == encode::SymbolRoad::Qr) return encodeQr(content, symbologyIndex);
    encode::ZintSymbol symbol = encode::createZintSymbol();
    if (!symbol) return std::nullopt;
    return encode::encodeWithZint(*symbol, entry->code, encode::toLegacyCodePage(content, codePage));
}

}  // namespace tervona::label
