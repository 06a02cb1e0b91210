#pragma once

#include <QString>
#include <optional>

namespace tervona::print {

// The whole number a number field's text stands for, or nothing when the text
// is not digits only (blanks around the digits allowed) or too large for an int.
std::optional<int> numberValue(const QString& text);

}  // namespace tervona::print
