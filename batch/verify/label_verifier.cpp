#include "batch/verify/label_verifier.h"

#include <zint.h>

#include "batch/verify/symbol_reader.h"
#include "batch/verify/symbol_text.h"
#include "encode/symbology_table.h"

namespace tervona::verify {
namespace {

// Below this, printers and scanners lose modules.
constexpr double kLeastPixelsPerModule = 2.0;

enum class Reader { None, QrCode, DataMatrix };

Reader readerFor(int symbologyIndex) {
    const encode::SymbologyEntry* entry = encode::symbologyEntry(symbologyIndex);
    if (!entry || entry->road == encode::SymbolRoad::Qr || entry->code == BARCODE_QRCODE) return Reader::QrCode;
    if (entry->code == BARCODE_DATAMATRIX) return Reader::DataMatrix;
    return Reader::None;
}

std::optional<FoundSymbol> readSymbol(Reader reader, const GreyPicture& picture) {
    return reader == Reader::DataMatrix ? readDataMatrix(picture) : readQrCode(picture);
}

// The causes that the label shows, for a label whose reading failed.
std::vector<FailureCause> likelyCauses(const VerifyResult& result, bool unheld, const label::ComposedLabel& label) {
    std::vector<FailureCause> causes;
    if (unheld) causes.push_back(FailureCause::UnheldCharacters);
    if (label.parts.symbol.empty()) causes.push_back(FailureCause::NoSymbol);
    if (result.contrastPercent < kMinimumContrastPercent) causes.push_back(FailureCause::LightColour);
    if (!label.parts.symbol.empty() && result.pixelsPerModule < kLeastPixelsPerModule)
        causes.push_back(FailureCause::SmallModules);
    if (label.logoDrawn) causes.push_back(FailureCause::LogoOverSymbol);
    return causes;
}

}  // namespace

VerifyResult verifyLabel(const QString& content, const label::ComposedLabel& label,
                         const label::LabelSettings& settings) {
    return verifyLabel(content, label, settings, GreyBox(label.image, label.symbolBox));
}

VerifyResult verifyLabel(const QString& content, const label::ComposedLabel& label,
                         const label::LabelSettings& settings, const GreyBox& symbolBox) {
    VerifyResult result;
    const Reader reader = readerFor(settings.cb_codetype);
    if (reader == Reader::None) {
        result.verdict = Verdict::NotVerifiable;
        return result;
    }
    const label::PaletteColour& colour = settings.paletteColour;
    result.contrastPercent = contrastPercent(colour.red, colour.green, colour.blue);
    result.pixelsPerModule = labelPixelsPerModule(label.parts.symbol, label.symbolBox.size());
    const std::u16string expected = content.toStdU16String();
    const SymbolText how = symbolTextFor(expected, settings.cb_codetype, settings.codepage);
    if (!label.parts.symbol.empty()) {
        const int target = reader == Reader::DataMatrix ? kDataMatrixPixelsPerModule : kTargetPixelsPerModule;
        const GreyPicture picture =
            readerPicture(symbolBox, readerScale(result.pixelsPerModule, target), result.pixelsPerModule);
        if (const std::optional<FoundSymbol> symbol = readSymbol(reader, picture))
            result.found = QString::fromStdU16String(textOfBytes(symbol->bytes, how));
    }
    if (result.found == content) return result;
    result.verdict = Verdict::Failed;
    const bool unheld = textOfBytes(how.carried, how) != expected;
    result.unheldBecameQuestionMarks = unheld && how.questionMarks;
    result.causes = likelyCauses(result, unheld, label);
    return result;
}

}  // namespace tervona::verify
