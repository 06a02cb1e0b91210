/*
 * Converts database settings to the stored source record and back. The way back is the one place
 * where stored values are range-checked, so a record changed outside the program yields usable
 * settings or none.
 */
#include "batch/database/stored_database.h"

namespace tervona::batch::database {

settings::StoredDatabaseSource storedDatabase(const DatabaseSettings& settings) {
    // Only the kind's stored name is kept for the type; databaseFromStored maps it back through
    // databaseTypeOf.
    return {databaseKind(settings.type).stored, settings.host.toStdString(), settings.port,
            settings.database.toStdString(),    settings.user.toStdString(), settings.query.toStdString(),
            settings.timeoutSeconds};
}

std::optional<DatabaseSettings> databaseFromStored(const settings::StoredDatabaseSource& stored) {
    const std::optional<DatabaseType> type = databaseTypeOf(QString::fromStdString(stored.type));
    if (!type) return std::nullopt;
    DatabaseSettings settings;
    settings.type = *type;
    settings.host = QString::fromStdString(stored.host);
    // The int cast happens only after the range check, so a stored value too large for an int
    // cannot wrap into range. For example, 70000 or -1 becomes 0.
    settings.port = stored.port >= 0 && stored.port <= 65535 ? int(stored.port) : 0;
    settings.database = QString::fromStdString(stored.database);
    settings.user = QString::fromStdString(stored.user);
    settings.query = QString::fromStdString(stored.query);
    // A stored timeout of 0, or one above kMaxTimeoutSeconds, gets kDefaultTimeoutSeconds.
    settings.timeoutSeconds =
        stored.timeout >= 1 && stored.timeout <= kMaxTimeoutSeconds ? int(stored.timeout) : kDefaultTimeoutSeconds;
    return settings;
}

}  // namespace tervona::batch::database
