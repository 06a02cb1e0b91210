/*
 * Holds the fixed pace list items, fastest first, built once on first use.
 */
#include "print/print_choices.h"

namespace tervona::print {

const QStringList& rowsPerMinuteChoices() {
    static const QStringList choices = {"120", "90", "60", "50", "40", "30", "20", "10"};
    return choices;
}

}  // namespace tervona::print
