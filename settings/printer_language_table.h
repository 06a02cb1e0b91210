#pragma once

#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>

namespace tervona::settings {

// One printer's "打印语言" and "打印机分辨率" as the settings file keeps them:
// the language as "driver", "zpl" or "tspl", the dots per inch as an integer.
// The print code checks both when it takes them.
struct StoredPrinterLanguage {
    std::string language;
    long long dpi = 0;
    bool operator==(const StoredPrinterLanguage&) const = default;
};

// By printer name, as CUPS names the queue.
using StoredPrinterLanguages = std::map<std::string, StoredPrinterLanguage>;

// The rows of table printer_language of an open settings file; none when a
// file made before the table has no such table. Nothing when it cannot be read.
std::optional<StoredPrinterLanguages> readPrinterLanguageTable(sqlite3* db);

// Makes the table when it is missing and replaces its rows by `languages`,
// inside the caller's transaction; false on any error.
bool writePrinterLanguageTable(sqlite3* db, const StoredPrinterLanguages& languages);

}  // namespace tervona::settings
