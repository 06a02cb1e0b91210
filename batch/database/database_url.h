#pragma once

#include <QString>
#include <optional>

#include "batch/database/database_settings.h"

namespace tervona::batch::database {

// A database named by an address, as on the command line:
//   postgresql://user@host:port/database   (postgres:// too; a host that is a
//                                            socket folder written %2Fpath)
//   mysql://user@host:port/database        (mariadb:// too)
//   sqlite:///path/file.db
//   odbc://DSN  or  odbc://user@DSN
// with "?timeout=SECONDS" (1 to 3600) after any of them. Parts are
// percent-decoded. Nothing, with the reason in `error`, for another scheme,
// a port outside 1..65535, an unknown parameter or a password in the address
// (a password is never an argument: it would stay in the shell's history).
std::optional<DatabaseSettings> parseDatabaseUrl(const QString& url, QString* error);

}  // namespace tervona::batch::database
