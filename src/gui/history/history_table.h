// The window's table of a history's points: the columns every report of
// the points shares (core/history/history_columns.h), titled in the
// interface language.
#pragma once

#include <vector>

#include "core/history/history_columns.h"

namespace quorvix {

struct ListColumn;

// The table's columns, titled in the interface language.
std::vector<ListColumn> HistoryListColumns();

}  // namespace quorvix
