#include "print/number_text.h"

#include "label/label_geometry.h"

namespace tervona::print {

std::optional<int> numberValue(const QString& text) {
    if (!label::isDigitsOnly(text)) return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

QStringList numbersOneTo(int last) {
    QStringList items;
    for (int n = 1; n <= last; ++n) items << QString::number(n);
    return items;
}

}  // namespace tervona::print
