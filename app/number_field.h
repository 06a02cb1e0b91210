#pragma once

class QLineEdit;
class QString;

namespace tervona::app {

// The reaction of every number field: a text that is not digits only is
// removed at once, also when the program sets it.
void emptyUnlessDigits(QLineEdit* field);

// Puts `refill` into the field whenever the focus moves from it to another
// control of the window while it is empty, whether or not it was typed in.
void refillWhenLeftEmpty(QLineEdit* field, const QString& refill);

// The number a digits-only field holds, or `fallback` when it is empty.
long long numberOr(const QLineEdit* field, long long fallback);

}  // namespace tervona::app
