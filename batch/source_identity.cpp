/*
 * Gives a file's identity text as its absolute path, byte size and UTC modification time with
 * milliseconds, comma-separated.
 */
#include "batch/source_identity.h"

#include <QDateTime>
#include <QFileInfo>

namespace tervona::batch {

QString fileIdentity(const QString& path) {
    const QFileInfo file(path);
    return QStringLiteral("%1,%2,%3")
        .arg(file.absoluteFilePath())
        .arg(file.size())
        .arg(file.lastModified().toUTC().toString(Qt::ISODateWithMs));
}

}  // namespace tervona::batch
