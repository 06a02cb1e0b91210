/*
 * Holds settings as name-to-text pairs seeded from the column table and reads them as integers or
 * flags. get and set check the name against the column table before touching the map, so an
 * unknown name throws, and initial() gives the map an entry for each column.
 */
#include "settings/settings.h"

#include <QString>
#include <limits>
#include <optional>
#include <stdexcept>

#include "label/number_setting.h"

#include "settings/settings_columns.h"

namespace tervona::settings {
namespace {

const SettingsColumn& requireColumn(std::string_view name) {
    const SettingsColumn* column = findSettingsColumn(name);
    if (!column) throw std::invalid_argument("unknown setting: " + std::string(name));
    return *column;
}

}  // namespace

Settings Settings::initial() {
    Settings settings;
    for (const auto& column : settingsColumns())
        settings.values_.emplace(column.name, column.initial);
    return settings;
}

const std::string& Settings::get(std::string_view name) const {
    requireColumn(name);
    // The find cannot miss here: requireColumn passed, and initial() gave every column an entry.
    return values_.find(name)->second;
}

void Settings::set(std::string_view name, std::string value) {
    requireColumn(name);
    values_.find(name)->second = std::move(value);
}

int Settings::integer(std::string_view name) const {
    // The label's one reading of number texts; what no int holds reads as 0.
    const std::optional<long long> value = label::parseWholeNumber(QString::fromStdString(get(name)));
    // Example: "9" gives 9, while a number beyond int range such as "3000000000", or a text the
    // parser rejects, reads 0.
    const bool fits = value && *value >= std::numeric_limits<int>::min() &&
                      *value <= std::numeric_limits<int>::max();
    return fits ? int(*value) : 0;
}

bool Settings::flag(std::string_view name) const {
    const std::string& text = get(name);
    // Yes/No columns store "True"/"False" and Flag columns "1"/"0"; any other text, such as "true"
    // or "2", reads false.
    return requireColumn(name).form == StoredForm::YesNo ? text == "True" : text == "1";
}

}  // namespace tervona::settings
