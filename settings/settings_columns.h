#pragma once

#include <span>
#include <string_view>

namespace tervona::settings {

// How a setting is written to and read from the settings table.
enum class StoredForm {
    Integer,  // list position, track bar position or radio item, as decimal digits
    Text,     // an edit's text or a label's caption, unchanged
    Flag,     // a check box as "1" or "0"; only "1" reads back as checked
    YesNo,    // a check box as a boolean column
};

struct SettingsColumn {
    std::string_view name;     // column name = object name of the control (but notebits, exfile)
    StoredForm form;
    std::string_view initial;  // the control's value before the first load, in stored form
    int loadStep;              // position in the load order, 1-based; 0 = written, never read back
};

// Every column of table `qrcode`, in the order of the update statement.
std::span<const SettingsColumn> settingsColumns();

// The columns that the load applies, in the order it applies them.
std::span<const SettingsColumn* const> settingsLoadOrder();

// The column with this name, or nullptr.
const SettingsColumn* findSettingsColumn(std::string_view name);

}  // namespace tervona::settings
