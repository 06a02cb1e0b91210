#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tervona::print {

// The whole number a number field's text stands for, or nothing when the text
// is not digits only (blanks around the digits allowed) or too large for an int.
std::optional<int> numberValue(const QString& text);

// The items of a number list: "1", "2", ... up to `last`.
QStringList numbersOneTo(int last);

}  // namespace tervona::print
