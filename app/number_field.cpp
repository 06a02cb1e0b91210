#include "app/number_field.h"

#include "label/number_setting.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

namespace tervona::app {

namespace {

// The line edit's own editingFinished is not emitted when the focus leaves a
// field that was emptied by the program or by its own reaction.
class EmptyFieldRefill : public QObject {
public:
    EmptyFieldRefill(QLineEdit* field, QString refill)
        : QObject(field), field_(field), refill_(std::move(refill)) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::FocusOut && field_->text().isEmpty()) {
            // Switching to another window or opening a popup does not leave the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                field_->setText(refill_);
        }
        return false;
    }

private:
    QLineEdit* field_;
    QString refill_;
};

}  // namespace

void emptyUnlessDigits(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        if (!text.isEmpty() && !label::isDigitsOnly(text)) field->clear();
    });
}

void refillWhenLeftEmpty(QLineEdit* field, const QString& refill) {
    new EmptyFieldRefill(field, refill);
}

long long numberOr(const QLineEdit* field, long long fallback) {
    return label::parseWholeNumber(field->text()).value_or(fallback);
}

}  // namespace tervona::app
