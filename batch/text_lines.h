#pragma once

#include <QString>
#include <QStringList>

namespace tervona::batch {

// The lines of a text: they end at CR LF, at a lone LF or at a lone CR; a
// break at the very end adds no empty line; lines are not trimmed. An empty
// text has no lines.
QStringList splitLines(const QString& text);

}  // namespace tervona::batch
