#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

namespace tervona::settings {

// The database source as the settings file keeps it (table database_source,
// one row): the kind as "sqlite", "postgresql", "mysql" or "odbc", the port
// and the timeout in seconds as integers. Never a password. The batch code
// checks every value when it takes them.
struct StoredDatabaseSource {
    std::string type;
    std::string host;
    long long port = 0;
    std::string database;
    std::string user;
    std::string query;
    long long timeout = 0;
    bool operator==(const StoredDatabaseSource&) const = default;
};

// The row of table database_source of an open settings file into `stored`;
// none when a file made before the table has no such table (or no row).
// False when it cannot be read.
bool readDatabaseSourceTable(sqlite3* db, std::optional<StoredDatabaseSource>& stored);

// Makes the table when it is missing and replaces its row by `stored` (no
// row for none), inside the caller's transaction; false on any error.
bool writeDatabaseSourceTable(sqlite3* db, const std::optional<StoredDatabaseSource>& stored);

}  // namespace tervona::settings
