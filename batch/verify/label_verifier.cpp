#include "batch/verify/label_verifier.h"

#include "batch/verify/symbol_text.h"
#include "batch/verify/symbology_readers.h"
#include "encode/gs1_element_string.h"
#include "label/symbol_encoding.h"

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

// The element string a GS1 label carries after its FNC1, or nothing for
// other labels and a GS1 Digital Link address (carried as any content is).
std::optional<std::string> carriedElementString(const QString& content, const label::LabelSettings& settings) {
    if (!settings.cb_gs1) return std::nullopt;
    const encode::Gs1ElementString element = label::checkedGs1(content);
    if (!element.digitalLink.empty()) return std::nullopt;
    return element.carried();
}

// What a GS1 label's reader found: the content itself when the symbol
// starts with FNC1 and carries the same element string (whatever brackets
// the content was written with), else the element string read, its AIs in
// parentheses, or the bytes as they are.
QString foundElementString(const FoundSymbol& symbol, const std::string& expected, const QString& content) {
    if (symbol.fnc1First && symbol.bytes == expected) return content;
    if (symbol.fnc1First) {
        try {
            return QString::fromStdString(encode::Gs1ElementString{encode::splitCarriedGs1(symbol.bytes), {}}.humanReadable());
        } catch (const encode::Gs1Refusal&) {
        }
    }
    return QString::fromLatin1(symbol.bytes.data(), qsizetype(symbol.bytes.size()));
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
    if (!reader || (settings.cb_gs1 && !reader->readsGs1)) {
        result.verdict = Verdict::NotVerifiable;
        return result;
    }
    const label::PaletteColour& colour = settings.paletteColour;
    result.contrastPercent = contrastPercent(colour.red, colour.green, colour.blue);
    result.pixelsPerModule = labelPixelsPerModule(label.parts.symbol, label.symbolBox.size());
    const std::u16string expected = content.toStdU16String();
    const SymbolText how = symbolTextFor(expected, settings.cb_codetype, settings.codepage);
    const std::optional<std::string> elementString = carriedElementString(content, settings);
    if (!label.parts.symbol.empty()) {
        ReaderScale scale = readerScale(result.pixelsPerModule, reader->readerPixelsPerModule);
        if (reader->readsSmallModules && scale.down == 1) scale.up = 1;
        const GreyPicture picture = readerPicture(symbolBox, scale, result.pixelsPerModule);
        if (const std::optional<FoundSymbol> symbol = reader->read(picture))
            result.found = elementString ? foundElementString(*symbol, *elementString, content)
                                         : QString::fromStdU16String(textOfBytes(symbol->bytes, how));
    }
    if (result.found == content) return result;
    result.verdict = Verdict::Failed;
    const bool unheld = !elementString && textOfBytes(how.carried, how) != expected;
    result.unheldBecameQuestionMarks = unheld && how.questionMarks;
    result.causes = likelyCauses(result, unheld, label);
    return result;
}

}  // namespace tervona::verify
