#pragma once

namespace tervona::batch::database {

// How a server reads the text of a statement: which quotes end where, which
// comments nest, which characters begin a comment. Unknown (a server behind
// ODBC) reads it the strictest way: whatever two servers would read apart is refused.
enum class SqlDialect { PostgreSql, MySql, Sqlite, Unknown };

}  // namespace tervona::batch::database
