#pragma once

#include <QString>
#include <string>

#include "batch/verify/label_verifier.h"

namespace tervona::batch {

// Characters of the content and of the reader's text that a message shows.
constexpr int kMessageExcerptCharacters = 40;

// The operator's message for a label that failed verification: the item
// number (from 1; 0 for a single command, which names none), the content's
// first characters, what the reader found and the likely causes, lines
// separated by carriage returns. `codePage` names the zint entries' code page.
QString verifyFailureMessage(int itemNumber, const QString& content, const VerifyResult& result,
                             const std::string& codePage);

// The completion message's line for labels whose symbology no reader here
// decodes; empty when there were none.
QString notVerifiedNote(int notVerifiedCount);

// The first `characters` characters of a text on one line: line breaks as
// spaces, a pair of surrogates never split, "…" when something was cut.
QString excerpt(const QString& text, int characters);

}  // namespace tervona::batch
