#pragma once

#include <QString>
#include <optional>

namespace tervona::print {

// True when the text, without leading and trailing blanks, is not empty and
// holds the digits "0" to "9" only. Number fields are emptied when it fails.
bool isDigitsOnly(const QString& text);

// The whole number a field's text stands for, or nothing when the text is not
// digits only or too large for an int.
std::optional<int> numberValue(const QString& text);

}  // namespace tervona::print
