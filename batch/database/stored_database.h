#pragma once

#include <optional>

#include "batch/database/database_settings.h"
#include "settings/database_source_table.h"

namespace tervona::batch::database {

settings::StoredDatabaseSource storedDatabase(const DatabaseSettings& settings);

// The stored values, each checked once here: nothing for an unknown kind; a
// port outside 0..65535 counts as none (the kind's default), a timeout
// outside 1..kMaxTimeoutSeconds as the default.
std::optional<DatabaseSettings> databaseFromStored(const settings::StoredDatabaseSource& stored);

}  // namespace tervona::batch::database
