/*
 * Splits text into lines by scanning for CR and LF and treating CR LF as one break. For example,
 * "a\r\nb\rc\n" gives "a", "b", "c", and "\n\n" gives two empty lines.
 */
#include "batch/text_lines.h"

namespace tervona::batch {

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

}  // namespace tervona::batch
