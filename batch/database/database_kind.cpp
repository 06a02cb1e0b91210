/*
 * Holds one fixed table of the four database kinds this program supports, and looks an entry up
 * either by its DatabaseType or by its stored name; the table is built once on first use and
 * shared by every caller.
 */
#include "batch/database/database_kind.h"

namespace tervona::batch::database {

const std::array<DatabaseKind, 4>& databaseKinds() {
    static const std::array<DatabaseKind, 4> kinds{{
        {DatabaseType::Sqlite, "sqlite", "SQLite 文件", "QSQLITE", "libqt6sql6-sqlite", SqlDialect::Sqlite, 0},
        {DatabaseType::PostgreSql, "postgresql", "PostgreSQL", "QPSQL", "libqt6sql6-psql", SqlDialect::PostgreSql,
         5432},
        {DatabaseType::MySql, "mysql", "MySQL/MariaDB", "QMYSQL", "libqt6sql6-mysql", SqlDialect::MySql, 3306},
        {DatabaseType::Odbc, "odbc", "ODBC", "QODBC", "libqt6sql6-odbc", SqlDialect::Unknown, 0},
    }};
    return kinds;
}

const DatabaseKind& databaseKind(DatabaseType type) {
    for (const DatabaseKind& kind : databaseKinds())
        if (kind.type == type) return kind;
    // A type missing from the table falls back to the first entry (SQLite), so callers always get
    // a reference.
    return databaseKinds().front();
}

std::optional<DatabaseType> databaseTypeOf(QStringView stored) {
    for (const DatabaseKind& kind : databaseKinds())
        if (stored == QLatin1String(kind.stored)) return kind.type;
    return std::nullopt;
}

}  // namespace tervona::batch::database
