#pragma once

#include <QString>

class QPlainTextEdit;

namespace tervona::app {

// The memo's text with its lines separated by "\n". Unlike toPlainText this
// keeps non-breaking spaces, which are content like any other character.
QString memoText(const QPlainTextEdit& memo);

// The memo's text as a label's content: lines separated by carriage return and
// line feed, the form the symbols have always carried for multi-line content.
QString memoContent(const QPlainTextEdit& memo);

}  // namespace tervona::app
