#include "app/number_field.h"

#include "label/label_geometry.h"

#include <QLineEdit>

namespace tervona::app {

void emptyUnlessDigits(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        if (!text.isEmpty() && !label::isDigitsOnly(text)) field->clear();
    });
}

long long numberOr(const QLineEdit* field, long long fallback) {
    bool ok = false;
    const long long value = field->text().trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace tervona::app
