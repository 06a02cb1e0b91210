#pragma once

#include <QString>

namespace tervona::label {

// Characters of a label's content (or of what a reader found) that a message
// to the operator quotes.
inline constexpr int kMessageExcerptCharacters = 40;

// The first `characters` characters of a text on one line: line breaks (CR
// LF as one) as spaces, a pair of surrogates counted as one character and
// never split, "…" when something was cut.
QString messageExcerpt(const QString& text, int characters = kMessageExcerptCharacters);

}  // namespace tervona::label
