/*
 * Cleans picture names character by character, so a name's length never changes.
 */
#include "batch/batch_item.h"

namespace tervona::batch {

QString NameVerify(const QString& name) {
    static const QString forbidden = QStringLiteral("\\/:*?<>|\"");
    QString verified = name;
    // Surrogate halves lie above U+007F, so they pass untouched.
    for (QChar& c : verified)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char('_');
    return verified;
}

}  // namespace tervona::batch
