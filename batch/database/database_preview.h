#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "batch/database/database_settings.h"

namespace tervona::batch::database {

// The first rows of the operator's query, as "测试连接" shows them.
struct DatabasePreview {
    QStringList columns;             // the names the database gives the result's columns
    std::vector<QStringList> rows;   // at most the limit, each cell as text
};

// Checks the query, connects read-only and reads at most `limit` rows (the
// query runs inside a LIMIT where the server's language has one, so that a
// large table is not read to the end). Throws LabelError with the reason or
// the database's own message.
DatabasePreview previewDatabase(const DatabaseSettings& settings, const std::optional<QString>& password, int limit);

}  // namespace tervona::batch::database
