/*
 * Reads a plain-text memo's raw text, turns paragraph separators into line feeds, and optionally
 * those into CRLF pairs.
 */
#include "app/memo_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace tervona::app {

QString memoText(const QPlainTextEdit& memo) {
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

QString memoContent(const QPlainTextEdit& memo) {
    return memoText(memo).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace tervona::app
