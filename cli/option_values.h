#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/option_table.h"
#include "batch/item_selection.h"

namespace tervona::cli {

// How options' values are taken into the commands' arguments: the one place
// where a command-line value becomes a number and is held to its limits.

// Decimal digits only, within [low, high]; nothing otherwise.
std::optional<long long> wholeNumber(std::string_view text, long long low, long long high);

Take textInto(std::string& into);
Take textInto(std::optional<std::string>& into);
// A switch: given means true.
Take switchInto(bool& into);
Take numberInto(int& into, long long low, long long high);
Take numberInto(std::optional<int>& into, long long low, long long high);
Take numberInto(std::optional<std::int64_t>& into, long long low, long long high);
// "ROW,COLUMN" of an A4 sheet, both from 1 to 1000.
Take cellInto(std::optional<std::pair<int, int>>& into);
// Item numbers and ranges from 1, such as "1-20,35,40-".
Take rangesInto(std::optional<batch::ItemRanges>& into);

}  // namespace tervona::cli
