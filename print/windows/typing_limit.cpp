/*
 * Limits typing with a validator that accepts any text no longer than the larger of the limit and
 * the edit's current length. It follows every textChanged, so a longer text put in by the program
 * is kept, can be shortened, and can never grow again past its new length.
 */
#include "print/windows/typing_limit.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace tervona::print {
namespace {

class TypingLimit final : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit), allowed_(limit) {
        follow(edit->text());
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { follow(text); });
    }

    State validate(QString& input, int&) const override { return input.size() <= allowed_ ? Acceptable : Invalid; }

private:
    // Limit 3 with a loaded "12345": 5 characters are allowed; after the operator deletes one,
    // only 4 are, and below 3 the limit applies again.
    void follow(const QString& text) { allowed_ = std::max<qsizetype>(limit_, text.size()); }

    qsizetype limit_;
    qsizetype allowed_;
};

}  // namespace

// The validator is a child of the edit and is deleted with it.
void limitTyping(QLineEdit* edit, int limit) { edit->setValidator(new TypingLimit(edit, limit)); }

}  // namespace tervona::print
