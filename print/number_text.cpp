/*
 * Turns number-field text into an int and builds the numbered list items.
 */
#include "print/number_text.h"

#include <limits>

#include "label/number_setting.h"

namespace tervona::print {

std::optional<int> numberValue(const QString& text) {
    if (!label::isDigitsOnly(text)) return std::nullopt;
    const std::optional<long long> value = label::parseWholeNumber(text);
    // A value above the int range, such as 3000000000, gives nothing rather than wrapping.
    if (!value || *value > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*value);
}

QStringList numbersOneTo(int last) {
    QStringList items;
    // A last below 1 gives an empty list.
    for (int n = 1; n <= last; ++n) items << QString::number(n);
    return items;
}

}  // namespace tervona::print
