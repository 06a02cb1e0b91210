#pragma once

#include <QString>
#include <cstddef>

#include "settings/settings.h"
#include "settings/settings_columns.h"

class QWidget;

namespace tervona::app {

// The windows whose controls hold the live settings. A setting's control is the
// widget of the first of these windows (main, print settings, size unit) that
// bears the control's object name; a window's dialogs and hidden controls count,
// other windows' widgets do not (the print settings window has a hidden list
// cb_pic_type of its own that is not a setting).
struct SettingsWindows {
    QWidget* main = nullptr;
    QWidget* print = nullptr;
    QWidget* unit = nullptr;
};

// The object name of the control holding a column: the column name, but
// "edt_notebits" for notebits and "lb_xfile" for exfile.
QString controlName(const settings::SettingsColumn& column);

// The control holding a column in these windows, or nullptr.
QWidget* settingControl(const SettingsWindows& windows, const settings::SettingsColumn& column);

// Copies stored values into the controls in the load order, stopping after
// `loadSteps` columns (a load that failed part way applies what it read before
// the failure). Each control that changes runs its own reaction at once, before
// the next column, as if the operator had made the change; lists change their
// selection without a reaction. How a value goes into a control:
//  - list position: selected when inside the list, else no selection;
//  - track bar: limited to 0..255; radio group (int property "itemIndex"): its
//    own limits (below -1 none, past the end the last item);
//  - text: edits and captions take it unchanged; a list (the font list, the
//    code page list) selects its first entry with that text and otherwise
//    keeps its selection, which before the load is the font list's last entry;
//  - Flag: checked exactly for "1"; Yes/No: checked exactly for "True".
// Controls missing from the windows are passed over. Exceptions thrown by a
// reaction leave here with the columns before it applied.
void applySettings(const settings::Settings& settings, const SettingsWindows& windows,
                   std::size_t loadSteps = settings::settingsLoadOrder().size());

// Reads every column from its control in its stored form (a list without a
// selection as "-1"); a column whose control is missing keeps its initial value.
settings::Settings collectSettings(const SettingsWindows& windows);

}  // namespace tervona::app
