#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "batch/database/sql_dialect.h"

namespace tervona::batch::database {

enum class DatabaseType { Sqlite, PostgreSql, MySql, Odbc };

// What the program knows of one kind of database: its names, the Qt driver
// that reaches it and the Debian package that installs that driver.
struct DatabaseKind {
    DatabaseType type;
    const char* stored;   // the stored form and the scheme of its address ("postgresql")
    const char* caption;  // in the window's "类型" list
    const char* driver;   // Qt SQL driver name
    const char* package;  // the Debian package of the driver
    SqlDialect dialect;
    int defaultPort;      // 0: no port (a file, a DSN)
};

// In the order of the "类型" list, which is the order of DatabaseType.
const std::array<DatabaseKind, 4>& databaseKinds();
const DatabaseKind& databaseKind(DatabaseType type);
std::optional<DatabaseType> databaseTypeOf(QStringView stored);

}  // namespace tervona::batch::database
