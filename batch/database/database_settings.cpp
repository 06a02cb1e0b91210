/*
 * Builds the address shown for a source: the kind's stored scheme, then the file or DSN alone for
 * SQLite and ODBC, or else the optional user@, the host, an optional :port and /database.
 */
#include "batch/database/database_settings.h"

namespace tervona::batch::database {

QString databaseAddress(const DatabaseSettings& settings) {
    const DatabaseKind& kind = databaseKind(settings.type);
    QString address = QLatin1String(kind.stored) + QStringLiteral("://");
    if (settings.type == DatabaseType::Sqlite || settings.type == DatabaseType::Odbc)
        return address + settings.database;  // an absolute file gives sqlite:///path
    if (!settings.user.isEmpty()) address += settings.user + QLatin1Char('@');
    address += settings.host;
    // Port 0 stands for the kind's default, so it is left out of the address.
    if (settings.port > 0) address += QLatin1Char(':') + QString::number(settings.port);
    return address + QLatin1Char('/') + settings.database;
}

}  // namespace tervona::batch::database
