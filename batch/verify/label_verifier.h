#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "batch/verify/reader_picture.h"
#include "label/label_composer.h"
#include "label/label_settings.h"

namespace tervona::verify {

enum class Verdict {
    Passed,         // the reader found the content exactly
    NotVerifiable,  // no reader here decodes the symbology (no row of symbologyReader)
    Failed,
};

// Why a label may not scan, as far as the label itself tells.
enum class FailureCause {
    UnheldCharacters,  // the content has characters its encoding cannot hold
    NoSymbol,          // the symbol library drew nothing (empty or too long content)
    LightColour,       // the palette colour has too little contrast against white
    SmallModules,      // modules of less than two label pixels
    LogoOverSymbol,    // the logo hides too much of the symbol
};

struct VerifyResult {
    Verdict verdict = Verdict::Passed;
    std::optional<QString> found;       // what the reader found; nothing when no symbol
    std::vector<FailureCause> causes;   // likely causes of a failure, surest first
    bool unheldBecameQuestionMarks = false;  // UnheldCharacters: "?" (zint) or dropped (QR encoder)
    int contrastPercent = 100;          // of the palette colour against white
    double pixelsPerModule = 0;         // label pixels per module
};

// Reads the symbol of one composed label back from its picture, in memory,
// and compares it with the content the label was composed from. Only the
// symbol's box is read, scaled so that the reader has two or more pixels per
// module, with a quiet zone of its own. `settings` are those the label was
// composed with (symbology entry, code page, palette colour). Safe to call
// from several threads for different labels.
VerifyResult verifyLabel(const QString& content, const label::ComposedLabel& label,
                         const label::LabelSettings& settings);
// The same, reading the symbol's box through `symbolBox` (label.symbolBox
// of label.image), which the label's grade reads as well.
VerifyResult verifyLabel(const QString& content, const label::ComposedLabel& label,
                         const label::LabelSettings& settings, const GreyBox& symbolBox);

}  // namespace tervona::verify
