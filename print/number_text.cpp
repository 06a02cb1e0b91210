#include "print/number_text.h"

namespace tervona::print {

bool isDigitsOnly(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

std::optional<int> numberValue(const QString& text) {
    if (!isDigitsOnly(text)) return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace tervona::print
