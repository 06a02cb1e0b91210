#pragma once

#include <QString>

#include "batch/database/database_kind.h"

namespace tervona::batch::database {

// How long the program waits for the database at one step (connecting,
// counting, the next row) before the run stops.
constexpr int kDefaultTimeoutSeconds = 30;
constexpr int kMaxTimeoutSeconds = 3600;

// A database source as the operator set it up. There is no password here:
// it is asked for at each run, or the driver finds it in its own files.
struct DatabaseSettings {
    DatabaseType type = DatabaseType::PostgreSql;
    QString host;      // a name, an address, or for PostgreSQL a socket folder
    int port = 0;      // 0: the kind's default port
    QString database;  // the database name, the SQLite file or the ODBC DSN
    QString user;
    QString query;     // one SELECT, run as written
    int timeoutSeconds = kDefaultTimeoutSeconds;

    bool operator==(const DatabaseSettings&) const = default;
};

// Where the rows come from, for messages, the journal and the run report:
// "postgresql://user@host:port/db" or "sqlite:///path"; never a password.
QString databaseAddress(const DatabaseSettings& settings);

}  // namespace tervona::batch::database
