#include "batch/verify/label_verifier.h"

#include "batch/verify/symbol_text.h"
#include "batch/verify/symbology_readers.h"

namespace tervona::verify {
namespace {

// Below this, printers and scanners lose modules.
constexpr double kLeastPixelsPerModule = 2.0;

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
    const SymbologyReader* reader = symbologyReader(settings.cb_codetype);
    if (!reader) {
        result.verdict = Verdict::NotVerifiable;
        return result;
    }
    const label::PaletteColour& colour = settings.paletteColour;
    result.contrastPercent = contrastPercent(colour.red, colour.green, colour.blue);
    result.pixelsPerModule = labelPixelsPerModule(label.parts.symbol, label.symbolBox.size());
    const std::u16string expected = content.toStdU16String();
    const SymbolText how = symbolTextFor(expected, settings.cb_codetype, settings.codepage);
    if (!label.parts.symbol.empty()) {
        ReaderScale scale = readerScale(result.pixelsPerModule);
        if (reader->readsSmallModules && scale.down == 1) scale.up = 1;
        const GreyPicture picture = readerPicture(symbolBox, scale, result.pixelsPerModule);
        if (const std::optional<FoundSymbol> symbol = reader->read(picture))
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
