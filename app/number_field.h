#pragma once

class QLineEdit;

namespace tervona::app {

// The reaction of every number field: a text that is not digits only is
// removed at once, also when the program sets it.
void emptyUnlessDigits(QLineEdit* field);

// The number a digits-only field holds, or `fallback` when it is empty.
long long numberOr(const QLineEdit* field, long long fallback);

}  // namespace tervona::app
