#pragma once

#include <QStringList>

namespace tervona::print {

// The items of the pace list cb_print_freq: rows of labels per minute.
const QStringList& rowsPerMinuteChoices();
inline constexpr int kDefaultRowsPerMinutePosition = 5;  // "30"

// The number of items of the column list cb_cols (1 to 4 labels across).
inline constexpr int kLabelColumnChoices = 4;
inline constexpr int kDefaultLabelColumnsPosition = 0;  // one label across

// The number of items of the sheet lists cb_a4_rows and cb_a4_cols ("1" to "50").
inline constexpr int kSheetListCount = 50;

}  // namespace tervona::print
