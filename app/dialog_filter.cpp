/*
 * Converts pipe-separated name and pattern pairs into the filter string that Qt's file dialogs
 * take.
 */
#include "app/dialog_filter.h"

#include <QStringList>

namespace tervona::app {

QString qtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split('|');
    QStringList filters;
    // A trailing name without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << parts[i] + " (" + patterns.trimmed() + ")";
    }
    return filters.join(";;");
}

}  // namespace tervona::app
