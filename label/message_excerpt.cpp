/*
 * Builds a one-line excerpt in a single pass, counting each surrogate pair as one character and
 * folding CR LF into a single space.
 */
#include "label/message_excerpt.h"

namespace tervona::label {

QString messageExcerpt(const QString& text, int characters) {
    QString line;
    int taken = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            line += c;  // second half of a character already counted
            continue;
        }
        // Checked only when another character is due, so a text of exactly `characters` characters
        // comes back without "…", and a low surrogate after the limit still joins its high half.
        if (taken == characters) return line + QStringLiteral("…");
        ++taken;
        line += (c == '\r' || c == '\n') ? QChar(' ') : c;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return line;
}

}  // namespace tervona::label
